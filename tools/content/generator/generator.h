// The game's free data set.
#pragma once

#include <string>

// Writes every file of the data set into the game folder, and the table of its entries when asked;
// false when a file cannot be written.
bool GenerateContent(const std::string& gameFolder, const std::string& linkFileSource, std::string* pTable);
