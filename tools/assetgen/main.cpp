// assetgen: draws, synthesises and writes every data file of the game from the sources in
// assets/ (the clip manifest, the settings, the help text).
//   assetgen [--assets DIR] [--out DIR] [--contact-sheet FILE.png] [--icons DIR] [--window-icons FILE.cpp]
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/clip/ClipFileWriter.h"
#include "engine/core/DataFiles.h"
#include "engine/crypto/EncipheredFile.h"
#include "engine/crypto/Keys.h"
#include "tools/assetgen/Art.h"
#include "tools/assetgen/ContactSheet.h"
#include "tools/assetgen/Icon.h"
#include "tools/assetgen/Manifest.h"
#include "tools/assetgen/Sounds.h"
#include "tools/assetgen/TextData.h"

#ifndef VORTALINE_ASSETS_DIR
// The default is relative to the working directory; a build definition or --assets overrides it.
#define VORTALINE_ASSETS_DIR "assets"
#endif

namespace {

// Lets go of cairo's and fontconfig's caches at exit, so leak checkers see only our own leaks.
struct LibraryCaches {
  // Declared first in main, so it is destroyed last on every return path, Fail included.
  ~LibraryCaches() {
    cairo_debug_reset_static_data();
    FcFini();
  }
};

const char kUsage[] =
    "usage: assetgen [--assets DIR] [--out DIR] [--contact-sheet FILE.png] [--icons DIR] [--window-icons FILE.cpp]";

// Prints the message to stderr and gives 1, the exit status main returns for every failure.
int Fail(const std::string& message) {
  std::fprintf(stderr, "assetgen: %s\n", message.c_str());
  return 1;
}

// Reads the bytes unchanged; false only when the file cannot be opened.
bool ReadText(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream out;
  out << in.rdbuf();
  text = out.str();
  return true;
}

// Makes each prefix in turn, as mkdir -p does: "out/clp" makes "out", then "out/clp"; the search
// starts at index 1 so an absolute path's leading '/' gives no empty prefix, and an existing
// directory is not an error.
bool MakeDirectories(const std::string& path) {
  for (size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
    const std::string part = slash == std::string::npos ? path : path.substr(0, slash);
    if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

}  // namespace

int main(int argc, char** argv) {
  LibraryCaches caches;
  std::string assets = VORTALINE_ASSETS_DIR, out, sheet, icons, windowIcons;
  // Each option takes the word after it; an option with no value left, or any other word, ends
  // with the usage. A repeated option keeps its last value.
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (!std::strcmp(argv[i], "--assets") && hasValue) assets = argv[++i];
    else if (!std::strcmp(argv[i], "--out") && hasValue) out = argv[++i];
    else if (!std::strcmp(argv[i], "--contact-sheet") && hasValue) sheet = argv[++i];
    else if (!std::strcmp(argv[i], "--icons") && hasValue) icons = argv[++i];
    else if (!std::strcmp(argv[i], "--window-icons") && hasValue) windowIcons = argv[++i];
    else return Fail(kUsage);
  }
  if (out.empty() && sheet.empty() && icons.empty() && windowIcons.empty())
    return Fail("nothing to do: give --out, --contact-sheet, --icons or --window-icons");
  // The window icons and desktop icons need neither the manifest nor the assets folder, so they
  // are done before either is read.
  if (!windowIcons.empty() && !assetgen::WriteWindowIcons(windowIcons)) return Fail("cannot write " + windowIcons);

  // The icon theme's layout: DIR/hicolor/NxN/apps/vortaline.png.
  for (int size : assetgen::kIconSizes) {
    if (icons.empty()) break;
    const std::string folder = icons + "/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
    if (!MakeDirectories(folder)) return Fail("cannot create " + folder);
    if (!assetgen::WriteIcon(size, folder + "/vortaline.png")) return Fail("cannot write the icon in " + folder);
  }
  // The manifest and the drawn clips are needed only for the contact sheet and the data files.
  if (out.empty() && sheet.empty()) return 0;

  std::vector<assetgen::ManifestRow> rows;
  std::string error;
  if (!assetgen::LoadManifest(assets + "/clips.tsv", rows, error)) return Fail(error);

  std::vector<std::pair<std::string, clipfile::File>> clips;
  for (const assetgen::ManifestRow& row : rows) {
    clipfile::File file;
    // Every clip is drawn and checked against its row before the sheet or any data file is
    // written, so a bad row writes none of them.
    if (!assetgen::DrawClip(row, file, error) || !assetgen::CheckClip(row, file, error)) return Fail(error);
    clips.emplace_back(row.file, std::move(file));
  }
  if (!sheet.empty() && !assetgen::WriteContactSheet(sheet, clips)) return Fail("cannot write " + sheet);
  if (out.empty()) return 0;

  // Only these two subfolders are made; each clip goes to its manifest path below out.
  if (!MakeDirectories(out + "/clp") || !MakeDirectories(out + "/wav")) return Fail("cannot create " + out);
  for (const auto& [name, file] : clips)
    if (!clipfile::Write(out + "/" + name, file)) return Fail("cannot write " + name);

  // Each sound is written as wav/i0.wav to wav/i6.wav; SynthesiseSound reseeds its noise from the
  // id, so every run writes the same bytes.
  for (int id = 0; id < assetgen::kSoundCount; ++id) {
    const std::vector<uint8_t> wav = assetgen::SynthesiseSound(id);
    const std::string name = out + "/wav/i" + std::to_string(id) + ".wav";
    if (!vortaline::WriteFileAtomically(name, wav.data(), wav.size())) return Fail("cannot write " + name);
  }

  std::string source, text;
  // The settings are built and enciphered with the data-file key; a bad row fails before main.dat
  // is touched.
  if (!ReadText(assets + "/settings.tsv", source)) return Fail("cannot read settings.tsv");
  if (!assetgen::BuildSettingsText(source, text, error)) return Fail(error);
  if (!vortaline::WriteEncipheredFile((out + "/main.dat").c_str(), &text, vortaline::kDataFileKey,
                                      vortaline::kDataFileKeyLength))
    return Fail("cannot write main.dat");

  // The help text reuses source and text and is enciphered with its own key.
  if (!ReadText(assets + "/help.txt", source)) return Fail("cannot read help.txt");
  text = assetgen::BuildHelpText(source);
  if (!vortaline::WriteEncipheredFile((out + "/help.dat").c_str(), &text, vortaline::kHelpFileKey,
                                      vortaline::kHelpFileKeyLength))
    return Fail("cannot write help.dat");
  return 0;
}
