#!/usr/bin/env python3
"""Writes the small Word and Excel packages the converter tests read, next to this script.

Run it again after changing a fixture and commit the files it writes. Only the standard library is used,
and every entry gets the same time stamp so that the packages do not change from run to run.

letter.docx        paragraphs, a tab, a line break, an empty paragraph, a table (one cell with two
                   paragraphs), an insertion, a deletion, ruby, a lone blank, tab stops in the paragraph
                   properties
book.xlsx          three sheets whose workbook order (表紙, データ, 空) differs from their part names;
                   shared strings with rich text and phonetic readings, an inline string, a boolean,
                   a number, a formula string, a skipped column and a skipped row
damaged.docx       letter.docx cut off after half its bytes: not a zip archive any more
broken_sheet.xlsx  a workbook whose second sheet is not well-formed XML
blank_book.xlsx    a workbook of two sheets without a single cell
"""
import os
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
STAMP = (2024, 1, 1, 0, 0, 0)

W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'
R = 'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
S = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"
DECL = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'


def write_package(name, parts):
    with zipfile.ZipFile(os.path.join(HERE, name), "w") as package:
        for part_name, text in parts:
            info = zipfile.ZipInfo(part_name, STAMP)
            info.compress_type = zipfile.ZIP_DEFLATED
            package.writestr(info, (DECL + text).encode("utf-8"))


def relationships(*entries):
    rows = "".join(f'<Relationship Id="{i}" Type="{t}" Target="{target}"/>' for i, t, target in entries)
    return f'<Relationships xmlns="{PKG}">{rows}</Relationships>'


def content_types(*overrides):
    rows = "".join(f'<Override PartName="{p}" ContentType="{t}"/>' for p, t in overrides)
    return ('<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            '<Default Extension="xml" ContentType="application/xml"/>' + rows + "</Types>")


def run(text):
    return f"<w:r><w:t>{text}</w:t></w:r>"


def para(*content, props=""):
    return f"<w:p>{props}{''.join(content)}</w:p>"


def cell(*paragraphs):
    return f'<w:tc><w:tcPr><w:tcW w:w="2000" w:type="dxa"/></w:tcPr>{"".join(paragraphs)}</w:tc>'


def make_letter():
    tab_stops = '<w:pPr><w:tabs><w:tab w:val="left" w:pos="720"/></w:tabs></w:pPr>'
    body = "".join([
        para(run("吾輩は"), run("猫である。"), props=tab_stops),
        para(run("名前は"), "<w:r><w:tab/></w:r>", run("まだ無い。"), "<w:r><w:br/></w:r>", run("どこで生れたか")),
        para(),
        '<w:tbl><w:tblPr><w:tblStyle w:val="a"/></w:tblPr><w:tblGrid><w:gridCol w:w="2000"/>'
        '<w:gridCol w:w="2000"/></w:tblGrid>'
        f'<w:tr>{cell(para(run("項目")))}{cell(para(run("内容")))}</w:tr>'
        f'<w:tr>{cell(para(run("猫")))}{cell(para(run("名無し")), para(run("黒い")))}</w:tr></w:tbl>',
        para('<w:ins w:id="1" w:author="a">' + run("追加") + "</w:ins>",
             '<w:del w:id="2" w:author="a"><w:r><w:delText>削除</w:delText></w:r></w:del>',
             '<w:r><w:ruby><w:rubyPr/><w:rt><w:r><w:t>わがはい</w:t></w:r></w:rt>'
             "<w:rubyBase><w:r><w:t>吾輩</w:t></w:r></w:rubyBase></w:ruby></w:r>"),
        para(run("A"), '<w:r><w:t xml:space="preserve"> </w:t></w:r>', run("B")),
        '<w:sectPr><w:pgSz w:w="11906" w:h="16838"/></w:sectPr>',
    ])
    write_package("letter.docx", [
        ("[Content_Types].xml", content_types(
            ("/word/document.xml",
             "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"))),
        ("_rels/.rels", relationships(("rId1", REL + "/officeDocument", "word/document.xml"))),
        ("word/document.xml", f"<w:document {W} {R}><w:body>{body}</w:body></w:document>"),
    ])


def workbook_parts(sheets, shared_strings):
    """sheets: (name, part file name, sheet XML) in workbook order."""
    listed = "".join(f'<sheet name="{name}" sheetId="{i + 1}" r:id="rIdS{part[5:-4]}"/>'
                     for i, (name, part, _) in enumerate(sheets))
    rels = [(f"rIdS{part[5:-4]}", REL + "/worksheet", f"worksheets/{part}") for _, part, _ in sheets]
    rels.append(("rIdT", REL + "/sharedStrings", "sharedStrings.xml"))
    parts = [
        ("[Content_Types].xml", content_types(
            ("/xl/workbook.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"))),
        ("_rels/.rels", relationships(("rId1", REL + "/officeDocument", "xl/workbook.xml"))),
        ("xl/workbook.xml", f"<workbook {S} {R}><sheets>{listed}</sheets></workbook>"),
        ("xl/_rels/workbook.xml.rels", relationships(*rels)),
        ("xl/sharedStrings.xml", f'<sst {S} count="{len(shared_strings)}">{"".join(shared_strings)}</sst>'),
    ]
    # Part names in file order, not workbook order.
    for _, part, xml in sorted(sheets, key=lambda sheet: sheet[1]):
        parts.append((f"xl/worksheets/{part}", xml))
    return parts


def sheet(rows):
    return f"<worksheet {S}><sheetData>{rows}</sheetData></worksheet>"


def make_book():
    shared = [
        "<si><t>売上報告</t></si>",
        "<si><r><t>東</t></r><r><rPr><b/></rPr><t>京</t></r>"
        '<rPh sb="0" eb="2"><t>トウキョウ</t></rPh><phoneticPr fontId="1"/></si>',
    ]
    cover = sheet('<row r="1"><c r="A1" t="s"><v>0</v></c><c r="C1"><v>2024</v></c></row>'
                  '<row r="3"><c r="B3" t="inlineStr"><is><t>注記</t></is></c></row>')
    data = sheet('<row r="1"><c r="A1" t="s"><v>1</v></c><c r="B1" t="b"><v>1</v></c></row>'
                 '<row r="2"><c r="A2" t="str"><f>"合"&amp;"計"</f><v>合計</v></c><c r="B2"><v>12.5</v></c></row>')
    empty = sheet("")
    write_package("book.xlsx", workbook_parts(
        [("表紙", "sheet3.xml", cover), ("データ", "sheet1.xml", data), ("空", "sheet2.xml", empty)], shared))


def make_broken_sheet():
    good = sheet('<row r="1"><c r="A1" t="s"><v>0</v></c></row>')
    write_package("broken_sheet.xlsx", workbook_parts(
        [("一", "sheet1.xml", good), ("二", "sheet2.xml", f"<worksheet {S}><sheetData><row>")],
        ["<si><t>読める</t></si>"]))


def make_blank_book():
    write_package("blank_book.xlsx", workbook_parts(
        [("一", "sheet1.xml", sheet("")), ("二", "sheet2.xml", sheet(""))], []))


def make_damaged():
    with open(os.path.join(HERE, "letter.docx"), "rb") as letter:
        data = letter.read()
    with open(os.path.join(HERE, "damaged.docx"), "wb") as damaged:
        damaged.write(data[: len(data) // 2])


if __name__ == "__main__":
    make_letter()
    make_book()
    make_broken_sheet()
    make_blank_book()
    make_damaged()
