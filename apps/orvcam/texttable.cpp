/*
 * Lays out a table by escaping all cells, then measuring them, then padding them into lines.
 * Escaping comes first because it changes a cell's width, and every row is measured before a line
 * is built.
 */
#include "texttable.h"

#include <algorithm>
#include <utility>

#include "textoutput.h"

namespace OrvCam {

std::vector<std::string> LineUpColumns(const std::vector<TableRow>& rawRows) {
    std::vector<TableRow> rows;
    rows.reserve(rawRows.size());
    for (const TableRow& raw : rawRows) {
        TableRow& row = rows.emplace_back();
        for (const std::string& cell : raw) row.push_back(Printable(cell));
    }
    std::vector<std::size_t> widths;
    for (const TableRow& row : rows) {
        if (row.size() > widths.size()) widths.resize(row.size(), 0);
        for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], DisplayWidth(row[c]));
    }
    std::vector<std::string> lines;
    lines.reserve(rows.size());
    for (const TableRow& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c)
            line += c + 1 < row.size() ? PadRight(row[c], widths[c] + 2) : row[c];
        // an empty last cell leaves the padding of the one before it
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace OrvCam
