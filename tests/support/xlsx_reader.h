// A written .xlsx read back for tests: its sheets by name, their cells (text, rich text runs, numbers),
// frozen panes and filters, and the charts each sheet shows with their data ranges.
#pragma once

#include <zip.h>

#include <pugixml.hpp>

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavrik::testing {

// A cell as read back: m_sw_number tells whether m_number or the text fields hold its value.
struct Xlsx_cell {
    bool m_sw_number = false;
    double m_number = 0;
    std::string m_text;  // the whole text of a text cell
    // The runs of a rich text, each with whether it is marked (bold or coloured).
    std::vector<std::pair<bool, std::string>> m_runs;
    bool m_sw_wrap = false;  // its format wraps text
};

// One chart part, reduced to what tests compare: its plot kind, title text, data references and
// count of logarithmic axes.
struct Xlsx_chart {
    std::string m_kind;                 // "barChart", "scatterChart", ... the plot's element
    std::string m_title;                // the title's text
    std::vector<std::string> m_ranges;  // every data reference, in order (categories, values, ...)
    int m_cnt_log_axes = 0;             // axes with a logarithmic scale
};

// Holds every zip entry of the workbook as raw bytes, read once in the constructor; each query
// reparses the XML part it needs, so a book stays valid after the file is gone.
class Xlsx_book {
public:
    explicit Xlsx_book(const std::filesystem::path& lk_path) {
        int wkl_error = 0;
        zip_t* wkl_p_zip = zip_open(lk_path.c_str(), ZIP_RDONLY, &wkl_error);
        if (wkl_p_zip == nullptr) throw std::runtime_error("cannot open " + lk_path.string());
        // Every entry is copied into m_parts under its zip name, so later lookups use names such
        // as "xl/workbook.xml".
        const zip_int64_t wkl_cnt = zip_get_num_entries(wkl_p_zip, 0);
        for (zip_int64_t wkl_i = 0; wkl_i < wkl_cnt; ++wkl_i) {
            zip_stat_t wkl_stat;
            zip_stat_index(wkl_p_zip, static_cast<zip_uint64_t>(wkl_i), 0, &wkl_stat);
            zip_file_t* wkl_p_file = zip_fopen_index(wkl_p_zip, static_cast<zip_uint64_t>(wkl_i), 0);
            std::string wkl_bytes(wkl_stat.size, '\0');
            zip_fread(wkl_p_file, wkl_bytes.data(), wkl_stat.size);
            zip_fclose(wkl_p_file);
            m_parts[wkl_stat.name] = std::move(wkl_bytes);
        }
        zip_close(wkl_p_zip);

        // Sheet targets in the relations are relative to "xl/", so a Target
        // "worksheets/sheet1.xml" becomes the part "xl/worksheets/sheet1.xml" below.
        pugi::xml_document wkl_rels = Parse("xl/_rels/workbook.xml.rels");
        std::map<std::string, std::string> wkl_targets;
        for (pugi::xml_node wkl_rel : wkl_rels.child("Relationships").children("Relationship"))
            wkl_targets[wkl_rel.attribute("Id").value()] = wkl_rel.attribute("Target").value();
        pugi::xml_document wkl_book = Parse("xl/workbook.xml");
        // m_sheet_names keeps the workbook's sheet order; m_sheet_parts maps each name to its part
        // for the lookups that follow.
        for (pugi::xml_node wkl_sheet : wkl_book.child("workbook").child("sheets").children("sheet")) {
            m_sheet_names.push_back(wkl_sheet.attribute("name").value());
            m_sheet_parts[m_sheet_names.back()] = "xl/" + wkl_targets[wkl_sheet.attribute("r:id").value()];
        }
        pugi::xml_document wkl_styles = Parse("xl/styles.xml");
        // One entry per cellXfs xf, in order, so a cell's s attribute indexes this list directly.
        for (pugi::xml_node wkl_xf : wkl_styles.child("styleSheet").child("cellXfs").children("xf"))
            m_wrap_styles.push_back(wkl_xf.child("alignment").attribute("wrapText").as_bool());
    }

    const std::vector<std::string>& Sheet_names() const { return m_sheet_names; }
    bool Has_part(const std::string& lk_name) const { return m_parts.count(lk_name) != 0; }

    // The cell at lk_ref ("B3") of a sheet, or none when it is empty.
    std::optional<Xlsx_cell> Cell(const std::string& lk_sheet, const std::string& lk_ref) const {
        const pugi::xml_document wkl_doc = Parse(m_sheet_parts.at(lk_sheet));
        const pugi::xml_node wkl_c =
            wkl_doc.child("worksheet").child("sheetData").find_node([&](pugi::xml_node lk_node) {
                return std::string(lk_node.name()) == "c" && lk_ref == lk_node.attribute("r").value();
            });
        if (!wkl_c) return std::nullopt;
        Xlsx_cell wkl_cell;
        // A cell with no s attribute reads as style 0; an index past the known styles counts as
        // not wrapping.
        const std::size_t wkl_style = wkl_c.attribute("s").as_uint();
        wkl_cell.m_sw_wrap = wkl_style < m_wrap_styles.size() && m_wrap_styles[wkl_style];
        const std::string wkl_type = wkl_c.attribute("t").value();
        // An inline string may hold a plain t, runs, or both; each piece is appended to m_text in
        // document order, and only the runs go into m_runs.
        if (wkl_type == "inlineStr") {
            const pugi::xml_node wkl_is = wkl_c.child("is");
            if (wkl_is.child("t")) wkl_cell.m_text = wkl_is.child("t").text().get();
            for (pugi::xml_node wkl_r : wkl_is.children("r")) {
                const pugi::xml_node wkl_pr = wkl_r.child("rPr");
                // A run counts as marked when its properties carry a b or a color element.
                const bool wkl_sw_marked = wkl_pr.child("b") || wkl_pr.child("color");
                wkl_cell.m_runs.push_back({wkl_sw_marked, wkl_r.child("t").text().get()});
                wkl_cell.m_text += wkl_r.child("t").text().get();
            }
        } else if (wkl_type.empty() || wkl_type == "n") {
            wkl_cell.m_sw_number = true;
            wkl_cell.m_number = wkl_c.child("v").text().as_double();
        } else {
            wkl_cell.m_text = wkl_c.child("v").text().get();
        }
        return wkl_cell;
    }

    // The number of the last row holding a cell (from 1), 0 for an empty sheet.
    int Last_row(const std::string& lk_sheet) const {
        const pugi::xml_document wkl_doc = Parse(m_sheet_parts.at(lk_sheet));
        int wkl_last = 0;
        // Rows are taken in document order and the last one with a c child wins, so trailing empty
        // rows do not count; rows with r="2" and r="5" holding cells give 5.
        for (pugi::xml_node wkl_row : wkl_doc.child("worksheet").child("sheetData").children("row")) {
            if (wkl_row.child("c")) wkl_last = wkl_row.attribute("r").as_int();
        }
        return wkl_last;
    }

    // The frozen top-left cell of a sheet ("A2"), and its filter range ("A1:K10"); empty when none.
    std::string Frozen_at(const std::string& lk_sheet) const {
        const pugi::xml_document wkl_doc = Parse(m_sheet_parts.at(lk_sheet));
        // The topLeftCell of the first pane in the first sheet view; a missing element along the
        // chain yields an empty string.
        return wkl_doc.child("worksheet")
            .child("sheetViews")
            .child("sheetView")
            .child("pane")
            .attribute("topLeftCell")
            .value();
    }
    std::string Filter_of(const std::string& lk_sheet) const {
        const pugi::xml_document wkl_doc = Parse(m_sheet_parts.at(lk_sheet));
        return wkl_doc.child("worksheet").child("autoFilter").attribute("ref").value();
    }

    // The charts drawn on a sheet, in the order of the drawing.
    std::vector<Xlsx_chart> Charts(const std::string& lk_sheet) const {
        std::vector<Xlsx_chart> wkl_charts;
        // Only relations whose target path contains "drawings/" are followed; each of a drawing's
        // own targets is then parsed as a chart part.
        const std::string wkl_part = m_sheet_parts.at(lk_sheet);
        for (const std::string& wkl_drawing : Targets(wkl_part)) {
            if (wkl_drawing.find("drawings/") == std::string::npos) continue;
            for (const std::string& wkl_chart_part : Targets(wkl_drawing)) {
                const pugi::xml_document wkl_doc = Parse(wkl_chart_part);
                const pugi::xml_node wkl_chart = wkl_doc.child("c:chartSpace").child("c:chart");
                Xlsx_chart wkl_chart_read;
                // Plot children are named with their prefix, so "c:barChart" gives "barChart"
                // after dropping the first two characters; the last such child seen wins.
                for (pugi::xml_node wkl_plot : wkl_chart.child("c:plotArea").children()) {
                    const std::string wkl_name = wkl_plot.name();
                    if (wkl_name.ends_with("Chart")) wkl_chart_read.m_kind = wkl_name.substr(2);
                }
                // Every a:t under the title is concatenated, so a title split into several runs
                // reads as one string.
                for (const pugi::xpath_node& wkl_t : wkl_chart.child("c:title").select_nodes(".//a:t"))
                    wkl_chart_read.m_title += wkl_t.node().text().get();
                // All c:f formulas anywhere under the chart, in document order, so categories
                // precede values within each series.
                for (const pugi::xpath_node& wkl_f : wkl_chart.select_nodes(".//c:f"))
                    wkl_chart_read.m_ranges.push_back(wkl_f.node().text().get());
                wkl_chart_read.m_cnt_log_axes =
                    static_cast<int>(wkl_chart.select_nodes(".//c:logBase").size());
                wkl_charts.push_back(std::move(wkl_chart_read));
            }
        }
        return wkl_charts;
    }

private:
    // Throws for a name not in the archive; the bytes are parsed from the copy in m_parts.
    pugi::xml_document Parse(const std::string& lk_part) const {
        pugi::xml_document wkl_doc;
        const auto wkl_it = m_parts.find(lk_part);
        if (wkl_it == m_parts.end()) throw std::runtime_error("no part " + lk_part);
        wkl_doc.load_buffer(wkl_it->second.data(), wkl_it->second.size());
        return wkl_doc;
    }

    // The parts a part refers to through its relations, as part names.
    std::vector<std::string> Targets(const std::string& lk_part) const {
        const std::filesystem::path wkl_part(lk_part);
        const std::string wkl_rels =
            (wkl_part.parent_path() / "_rels" / (wkl_part.filename().string() + ".rels")).string();
        std::vector<std::string> wkl_targets;
        // A part without a relations file has no targets, which leaves Charts empty for a sheet
        // with no drawing.
        if (!Has_part(wkl_rels)) return wkl_targets;
        const pugi::xml_document wkl_doc = Parse(wkl_rels);
        for (pugi::xml_node wkl_rel : wkl_doc.child("Relationships").children("Relationship")) {
            // Targets resolve against the part's folder and are normalised, so
            // "../drawings/drawing1.xml" from "xl/worksheets" becomes "xl/drawings/drawing1.xml".
            wkl_targets.push_back(
                (wkl_part.parent_path() / wkl_rel.attribute("Target").value()).lexically_normal().string());
        }
        return wkl_targets;
    }

    // Zip entry name to entry bytes, for every entry in the archive.
    std::map<std::string, std::string> m_parts;
    std::vector<std::string> m_sheet_names;
    // Sheet name to its part name, filled from workbook.xml and its relations.
    std::map<std::string, std::string> m_sheet_parts;
    // Whether each cellXfs style, by index, sets wrapText.
    std::vector<bool> m_wrap_styles;
};

}  // namespace tavrik::testing
