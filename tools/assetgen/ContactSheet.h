// A PNG showing every picture of every clip file, so a person can judge the set at a glance.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/clip/ClipFileWriter.h"

namespace assetgen {

bool WriteContactSheet(const std::string& path,
                       const std::vector<std::pair<std::string, clipfile::File>>& clips);

}  // namespace assetgen
