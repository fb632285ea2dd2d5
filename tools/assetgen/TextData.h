// The two enciphered text files: the game settings "main.dat" from assets/settings.tsv, and
// the help text "help.dat" from assets/help.txt.
#pragma once
#include <string>

namespace assetgen {

// The settings text, as the configuration store writes it; false with a message on a bad row.
bool BuildSettingsText(const std::string& source, std::string& text, std::string& error);
// The help text ready for the container: CR dropped (line feeds become blanks in the layout).
std::string BuildHelpText(const std::string& source);

}  // namespace assetgen
