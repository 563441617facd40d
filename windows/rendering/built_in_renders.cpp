/*
 * Runs the renders that the program brings along itself: the demo, the benchmark and the pictures
 * for the insert menu. For the first two, a scene and its INI file are written to the temporary
 * folder, named in the request to RenderLoop, and removed when the function ends. That works only
 * if RenderLoop returns after the render has finished with them. The insert menu pictures need no
 * such files, as each request carries just an entry number.
 */
#include "rendering/built_in_renders.h"

#include "app/application.h"
#include "app/help.h"
#include "app/session.h"
#include "base/messages.h"
#include "dialogs/dialogs.h"
#include "engine/benchmark.h"
#include "logic/paths.h"
#include "platform/files.h"
#include "rendering/render_control.h"
#include "rendering/render_state.h"
#include "resources/resource.h"
#include "views/message_window.h"
#include "views/status_bar.h"

namespace corvel::gui {
namespace {

constexpr const char* demo_options =
    "Width=320\nHeight=240\nPause_when_Done=off\nBounding_Threshold=3\nOutput_to_File=Off\nPause_When_Done=Off\n"
    "Test_Abort=Off\nVerbose=Off\nDisplay=On\nAntialias=Off\n";

// A scene and its INI file in the temporary folder, for as long as this lives.
struct TemporaryFiles {
    // The stem KYTDEMO gives KYTDEMO.$$1 for the scene and KYTDEMO.$$2 for the INI file. Nothing
    // is created yet; the callers write the files.
    explicit TemporaryFiles(const std::string& stem)
        : scene(JoinPath(TemporaryFolder(), stem + ".$$1")), ini(JoinPath(TemporaryFolder(), stem + ".$$2")) {}
    // A copy would delete the files at its own end, while the other object still counts on them.
    TemporaryFiles(const TemporaryFiles&) = delete;
    TemporaryFiles& operator=(const TemporaryFiles&) = delete;
    // Runs on early returns too, so a scene whose INI file could not be written is also removed.
    // Deleting a file that was never created merely fails.
    ~TemporaryFiles() {
        DeleteFile(scene.c_str());
        DeleteFile(ini.c_str());
    }

    std::string scene;
    std::string ini;
};

bool write_demo_file(const std::string& path, std::string_view text) {
    const WriteResult result = WriteTextFile(path, text);
    if (result == WriteResult::Written) return true;
    WarningBox(result == WriteResult::CannotCreate ? "Cannot create temporary file" : "Cannot write to temporary file",
               "Cannot run demo");
    return false;
}

bool WriteDemoFiles(const TemporaryFiles& files) {
    // Stops at the first failure, so the user sees one warning and not two.
    return write_demo_file(files.scene, ResourceBytes(IDR_DEMO_SCENE, RT_RCDATA)) &&
           write_demo_file(files.ini, demo_options);
}

bool render_demo(bool skip_default_ini) {
    const TemporaryFiles files("KYTDEMO");
    // False means that the files could not be written or that RenderLoop itself returned false.
    // The local files outlives the call, as the request needs.
    return WriteDemoFiles(files) && RenderLoop({.kind = RenderKind::Demo,
                                                .skip_default_ini = skip_default_ini,
                                                .own_ini = files.ini,
                                                .own_scene = files.scene});
}

void RenderInsertMenuImages(int entry) {
    RenderLoop({.kind = RenderKind::InsertMenuImage, .insert_menu_entry = entry});
}

}  // namespace

void RunDemo() {
    // Nothing is written or rendered unless the dialog returns true.
    if (ShowCommandLineDialog()) render_demo(true);
}

bool RunLaunchDemo() {
    // It must have a name: an unnamed temporary would be gone before render_demo starts.
    const TemporaryCommandLine no_options("");
    return render_demo(false);
}

void RunBenchmark() {
    // The high byte and the low byte are both printed in hexadecimal: 0x0110 becomes 1.10 and
    // 0x0102 becomes 1.02.
    const std::string version = String_Printf("%x.%02x", Benchmark_Version() / 256, Benchmark_Version() % 256);
    const std::string question = "This command will run the standard Corvel 3.5 benchmark version " + version +
                                 ".\nThis will take some time.\nThere will be no display or file output. Press HELP "
                                 "for more information.\n\nContinue ?";
    if (ShowBoxWithHelp(question, "Standard Benchmark", MB_YESNO | MB_ICONINFORMATION, "Run Benchmark") != IDYES)
        return;

    const TemporaryFiles files("KYTBENCH");
    // On failure the destructor of files removes whatever was written before the error.
    if (!Write_Benchmark_Files(files.scene, files.ini)) {
        WarningBox("Failed to write temporary files", "Benchmark Failed");
        return;
    }
    const std::string announcement = "Running standard Corvel benchmark version " + version;
    MessagePrintf("%s\n", announcement.c_str());
    AddRule();
    SetStatusPane(StatusPane::Message, announcement);
    const TemporaryCommandLine no_options("");
    RenderLoop({.kind = RenderKind::Benchmark, .own_ini = files.ini, .own_scene = files.scene});
}

void PrepareInsertMenuImages() {
    const char* caption = "Insert Menu Images";
    // The folder and the name are joined without a separator, so home must already end in one.
    const std::optional<std::string> list = ReadFileBytes(app.paths.home + "Insert Menu\\Images.ini");
    if (!list) {
        WarningBox("Cannot open Images.ini in Insert Menu directory", caption);
        return;
    }
    // The list may turn out empty; the question then speaks of 0 images and the loop below does
    // nothing.
    const std::vector<int> entries = InsertMenuEntries(*list);
    const std::string question = String_Printf(
        "There are %zu insert menu images to render. Press OK to start rendering these now.\n\nOnce the render has "
        "started you can press the 'Stop Rendering' button to cancel the render job.",
        entries.size());
    if (ShowBox(question, caption, MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) return;

    for (std::size_t done = 0; done < entries.size(); ++done) {
        StatusPrintf(StatusPane::Message, "Rendering Insert Menu entry %zu of %zu", done, entries.size());
        RenderInsertMenuImages(entries[done]);
        // Tested after each image, so that stopping one render ends the whole job: a stop during
        // the third of ten leaves the other seven undone.
        if (render.stop_requested || IsQuitting()) break;
    }
}

}  // namespace corvel::gui
