// The text files that a scene opens for itself: #fopen, #fclose, #read and #write. Each reader starts after its word.
#pragma once

namespace corvel {

struct UserFile;

void Process_Fopen();
void Process_Fclose();
void Process_Read();
void Process_Write();

// Removes the file's identifier. A #read or #write that is still under way keeps the file until it ends.
void Close_User_File(UserFile& file);

// At the end of the scene: closes the files it left open; fatal if their text cannot be written out.
void Finish_User_Files();
void Release_User_Files();

}  // namespace corvel
