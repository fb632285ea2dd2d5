// Draws the clip file a manifest row describes and checks the result against the row.
#pragma once
#include <string>

#include "engine/clip/ClipFileWriter.h"
#include "tools/assetgen/Manifest.h"

namespace assetgen {

// False with a message when the row's look is unknown.
bool DrawClip(const ManifestRow& row, clipfile::File& file, std::string& error);
// False with a message when the drawn file disagrees with its row (sizes, counts, keys,
// offsets, last-frame actions, picture types).
bool CheckClip(const ManifestRow& row, const clipfile::File& file, std::string& error);

}  // namespace assetgen
