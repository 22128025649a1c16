#!/usr/bin/python3
"""Prints what an outside reader (python3-xlrd, with formats) finds in an XLS workbook, one line each:
  sheet<TAB>index<TAB>name
  cell<TAB>sheet<TAB>row<TAB>column<TAB>kind<TAB>format index<TAB>number format<TAB>value
kind is text, number, blank or other; numbers print as Python's repr of the float. Exit code 1 when the file
cannot be read.
"""
import sys

import xlrd

KINDS = {xlrd.XL_CELL_TEXT: "text", xlrd.XL_CELL_NUMBER: "number", xlrd.XL_CELL_BLANK: "blank"}


def main():
    sys.stdout.reconfigure(encoding="utf-8")
    try:
        book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
    except Exception as error:  # any refusal of the reader is the answer
        print("unreadable\t%s" % error)
        return 1
    for index in range(book.nsheets):
        sheet = book.sheet_by_index(index)
        print("sheet\t%d\t%s" % (index, sheet.name))
        for row in range(sheet.nrows):
            for column in range(sheet.row_len(row)):
                cell = sheet.cell(row, column)
                if cell.ctype == xlrd.XL_CELL_EMPTY:
                    continue
                xf = cell.xf_index
                number_format = book.format_map[book.xf_list[xf].format_key].format_str
                value = repr(cell.value) if cell.ctype == xlrd.XL_CELL_NUMBER else str(cell.value)
                print("cell\t%d\t%d\t%d\t%s\t%d\t%s\t%s" % (index, row, column, KINDS.get(cell.ctype, "other"), xf,
                                                         number_format, value.replace("\t", " ").replace("\n", " ")))
    return 0


if __name__ == "__main__":
    sys.exit(main())
