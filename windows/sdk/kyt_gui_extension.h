/* The interface of a GUI extension of Corvel for Windows. Usable from C and C++.
 *
 * An extension is a DLL named in ZIZURUVA.INI under [GuiExtensions], as ExtDll00 to ExtDll31. It exports one function,
 * KytGuiExtensionGetPointers. Pixel, display, shell-out and most message calls arrive on the render thread; menu,
 * window, timer and drop calls on the thread of the main window. Texts are UTF-8.
 * Define KYT_EXTENSION_BUILD when compiling an extension. */
#pragma once

#include <windows.h>

#ifdef KYT_EXTENSION_BUILD
#define KYT_EXTENSION_API __declspec(dllexport)
#else
#define KYT_EXTENSION_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

enum {
    KYT_EXTENSION_VERSION = 101,          /* 100 is accepted too, but has no AssignPixel */
    KYT_EXTENSION_SIGNATURE = 0x21515A57, /* "!QZW" */
    KYT_EXTENSION_MENU_IDS = 60,          /* counted from FirstMenuItem */
    KYT_TOOL_COMMAND_SIZE = 512           /* of the buffer given to ParseToolCommand; longer ones are not offered */
};

/* Opens a file in the editor: wParam is the length of the name in lParam. It is served only when it comes by
 * SendMessage from the main window's own thread. Other threads and programs send WM_COPYDATA instead, with the name
 * and its terminating zero as the data. */
enum { GUIEXT_CREATE_EDITOR = 2224 };
enum { KYT_COPYDATA_EDIT = 1, KYT_COPYDATA_RENDER = 2 };

typedef enum GuiExtensionEvent {
    KYT_EVENT_RENDER_STARTED = 1,
    KYT_EVENT_RENDER_ENDED,    /* argument: the result, 0 for success */
    KYT_EVENT_DISPLAY_CREATED, /* height << 16 | width */
    KYT_EVENT_DISPLAY_FINISHED,
    KYT_EVENT_DISPLAY_CLOSED,
    KYT_EVENT_MESSAGES_CLEARED,
    KYT_EVENT_FATAL_EXIT, /* the exit code */
    KYT_EVENT_POLL,       /* the engine's polling level; sent only while it is below the poll limit */
    KYT_EVENT_TOOLS_RELOADED,
    KYT_EVENT_SECOND, /* seconds since start-up */
    KYT_EVENT_SIZED,  /* wParam of WM_SIZE */
    KYT_EVENT_MOVED,  /* lParam of WM_MOVE */
    KYT_EVENT_CLOSING,
    KYT_EVENT_DESTROYED
} GuiExtensionEvent;

/* Why a file is offered to DragFunction. Scene, include and INI files never are. */
typedef enum GuiExtensionDragReason {
    KYT_DRAG_DROPPED,
    KYT_DRAG_EDITOR_FILE,
    KYT_DRAG_SOURCE_FILE,
    KYT_DRAG_SETTINGS_DIALOG,
    KYT_DRAG_SELECTED_FILE,
    KYT_DRAG_QUEUED_FILE
} GuiExtensionDragReason;

/* Codes of the callback. */
enum {
    KYT_REQUEST_GET_VARS = 1, /* data: GuiExtensionVars with its size set */
    KYT_REQUEST_SET_VARS,     /* likewise */
    KYT_REQUEST_START_RENDER, /* returns when the render has ended */
    KYT_REQUEST_STOP_RENDER,
    KYT_REQUEST_EXIT,
    KYT_REQUEST_SET_POLL_LIMIT /* data: an int; the limit starts at 9 */
};

/* Results of the callback. */
enum {
    KYT_RESULT_DISABLED = 0,
    KYT_RESULT_OK = 1,
    KYT_RESULT_RENDERING = 3,
    KYT_RESULT_NOT_RENDERING = 4,
    KYT_RESULT_BAD_SIZE = 5,
    KYT_RESULT_UNKNOWN_REQUEST = 6
};

/* Handed to Init. The extension fills in Name and what follows. Each of its three texts needs at least 8 characters.
 * The record lives only during Init: keep a copy of what is needed later, such as Callback. */
typedef struct GuiExtensionExchange {
    const char* HostTexts[2]; /* both empty */
    DWORD HostInterfaceVersion;
    DWORD FirstMenuItem;
    HINSTANCE Instance;
    HWND MainWindow;
    DWORD(WINAPI* Callback)(DWORD code, void* data);
    const char* Name;
    const char* Author;
    const char* AuthorEmail;
    HMENU hMenu; /* a popup */
    DWORD DLLInterfaceVersion;
    BYTE Reserved[988];
} GuiExtensionExchange;

/* Filled by the extension. Init, MenuSelect and MenuTip are required; the other functions may stay null.
 * `id` points to the host's copy of InstanceID; a colour is five floats: red, green, blue, filter, transmit. */
typedef struct PointerBlock {
    DWORD Signature;
    UINT_PTR InstanceID;
    BOOL(WINAPI* Init)(UINT_PTR instance_id, DWORD size, GuiExtensionExchange* exchange);
    void(WINAPI* Destroy)(UINT_PTR* id);
    DWORD(WINAPI* MenuSelect)(UINT_PTR* id, DWORD item);
    const char*(WINAPI* MenuTip)(UINT_PTR* id, DWORD item);
    DWORD(WINAPI* Event)(UINT_PTR* id, DWORD event, DWORD argument);
    void(WINAPI* DisplayPlot)(UINT_PTR* id, int x, int y, int red, int green, int blue, int alpha);
    void(WINAPI* DisplayPlotRect)(UINT_PTR* id, int x1, int y1, int x2, int y2, int red, int green, int blue,
                                  int alpha);
    void(WINAPI* WinPrePixel)(UINT_PTR* id, int x, int y, float* colour); /* -1, -1 and null before a render */
    void(WINAPI* WinPostPixel)(UINT_PTR* id, int x, int y, float* colour);
    BOOL(WINAPI* WinSystem)(UINT_PTR* id, const char* command, int* exit_code); /* non-zero: it ran the command */
    void(WINAPI* CleanupAll)(UINT_PTR* id);                                     /* never called */
    void(WINAPI* BufferMessage)(UINT_PTR* id, int line_kind, const char* text);
    void(WINAPI* ParseToolCommand)(UINT_PTR* id, char* command);            /* may rewrite it */
    BOOL(WINAPI* DragFunction)(UINT_PTR* id, const char* file, int reason); /* non-zero: it takes the file */
    BOOL(WINAPI* AssignPixel)(UINT_PTR* id, int x, int y, float* colour);   /* non-zero: it wrote the colour */
    BYTE Reserved[440];
} PointerBlock;

/* The host's state. KYT_REQUEST_SET_VARS takes back CommandLine to PresetSection. */
typedef struct GuiExtensionVars {
    DWORD Size;
    char CommandLine[780];
    char SourceFile[260];
    char LastRenderName[260];
    char LastRenderFolder[260];
    char LastQueueFolder[260];
    char LastIniFolder[260];
    char DefaultIniFile[260];
    char PresetIniFile[260];
    char PresetSection[64];
    char ProgramFolder[260];
    char HelpFile[260];
    char ReservedText[260];
    char InstallFolder[260];
    char MainIniFile[260];
    char ToolsIniFile[260];
    DWORD RerunSelection; /* 0 none, 1 CURRENT.INI, n + 2 the filed render n */
    BOOL ContinueRender;
    int LastResult;
    BOOL Rendering;
    BOOL ReservedTrue1;
    BOOL Windows95Interface;
    BOOL DemoRunning;
    BOOL Debugging;
    BOOL ReservedFalse;
    BOOL SettingsFromOtherVersion;
    BOOL ReservedTrue2;
    BOOL ShowToolbar;
    BOOL ShowTooltips;
    BOOL EditorOn;
    BOOL DropToEditor;
    BOOL Paused;
    BOOL UseExtensions;
    char QueuedFiles[128][260];
    DWORD QueuedFileCount;
    BOOL AutoRender;
    BYTE Reserved[128];
} GuiExtensionVars;

/* Answers non-zero after filling the block, whose size in bytes is given. */
KYT_EXTENSION_API BOOL WINAPI KytGuiExtensionGetPointers(DWORD size, PointerBlock* block);

#ifdef __cplusplus
}
#endif
