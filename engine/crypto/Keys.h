// The built-in cipher keys. The installed data files were enciphered with them, so they must
// stay exactly as they are; they hide the files from casual editing and protect nothing.
#pragma once

namespace vortaline {

// "main.dat", the save file "Vortal.dat" and the demo files; nine characters, of which DES
// uses the first eight.
constexpr char kDataFileKey[] = "PaLiSoBuK";
constexpr int kDataFileKeyLength = 9;

// The help text "help.dat".
constexpr char kHelpFileKey[] = "TrosVimK";
constexpr int kHelpFileKeyLength = 8;

// The JPEG pictures inside clip files (deciphered with DesCbcDecrypt, no container).
constexpr char kClipPictureKey[] = "MarnTuqo";
constexpr int kClipPictureKeyLength = 8;

}  // namespace vortaline
