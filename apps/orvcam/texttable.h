// Rows of cells as lines of text whose columns line up on a terminal, for every table the
// tool prints (`list`, `info`).
#pragma once

#include <string>
#include <vector>

namespace OrvCam {

using TableRow = std::vector<std::string>;

// One line per row, without its newline: each cell as Printable shows it (textoutput.h), each
// column as wide as its widest cell so shown in display columns, two spaces apart; no line
// ends in spaces. A row may have fewer cells
// than others: the missing ones are empty.
std::vector<std::string> LineUpColumns(const std::vector<TableRow>& rows);

}  // namespace OrvCam
