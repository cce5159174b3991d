#pragma once
// The sentence a screen reader says of the three results of a direction,
// for the desktop window and the web edition alike.

#include <array>
#include <string>

namespace kerbolin {

// The result texts of levels I, II and III (Windows-1252, as resultTexts
// gives them) in one sentence per level, the level by its number:
// "Pflegestufe 1: nicht möglich. Pflegestufe 2: 355.56 DM. Pflegestufe 3:
// 835.71 DM." (Windows-1252).
std::string spokenResults(const std::array<std::string, 3>& resultTexts);

}  // namespace kerbolin
