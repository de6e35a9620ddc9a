/*
 * Returns the manual of the action language as one constant text. Nothing here is tied to the code
 * that carries the actions out, so a new verb, key name or argument has to be entered by hand as
 * well.
 */
#include <gm/UiDriver.h>

namespace gm::ui {

// The text is a string literal: it lives as long as the program, and the caller must neither
// change nor free it.
const char* ActionLanguageHelp() {
  // In a raw string, line breaks, indents, quotes and backslashes come out just as they are typed,
  // so the columns are aligned here with blanks. The text starts right behind the opening
  // parenthesis to avoid an empty first line, and it ends with a line break. A closing parenthesis
  // directly followed by a double quote would end the literal, so the text must not contain that
  // pair.
  return R"(Dialogs and boxes are answered with actions, one per line (words are not case-sensitive):
  A control is named by its id (1001), by IDOK, IDCANCEL, IDYES, IDNO, IDABORT,
  IDRETRY, IDIGNORE, IDHELP, IDCLOSE, or by its text or label in double quotes
  ("OK", "Default workbook:"; an ampersand in the text is ignored). A text
  argument is the rest of the line; double quotes around it keep outer blanks.

  Dialogs (a property sheet's current page included):
    SET <control> <text>     click into an edit or editable combo box, select all, type the text
    TYPE <text>              type into the control that has the focus
    KEY <key>                press a key on the focused control: ENTER, ESC, TAB, SPACE,
                             DELETE, BACKSPACE, HOME, END, LEFT, RIGHT, UP, DOWN, F2, F4, a
                             letter or digit; SHIFT+ and CTRL+ may precede it (SHIFT+TAB)
    CLICK <control>          click a control (a button is pressed)
    CHECK <control>          click a check box or radio button unless it is already checked
    UNCHECK <control>        click a check box unless it is already clear
    PICK <control> <entry>   choose the entry of a combo box, list box or list view with
                             that text (first column; no regard to case), or #<index>
    SELECT <control> <row>...  click a list view or list box row; further rows with Ctrl held
    DBLCLICK <control> [<row> [<column>]]  double-click a control, or the cell of a list view
    FOCUS <control>          move the focus to a control as Tab does
    PAGE <index>|"<caption>" click a property sheet's tab
    CLOSE                    click the window's close box
    'XL <command>            switch to Excel, do the 'XL command there and come back
                             to the dialog (it is deactivated and activated again)
    SHOW                     show the dialog again (console)
  Message boxes:  CLICK <button> (IDYES, "Yes", 6...), KEY ENTER (the default button),
                  KEY ESC or CLOSE (when the box can be cancelled).
  File dialogs:   FILE <path> (type the name and press Open or Save), CLICK IDCANCEL,
                  KEY ESC, CLOSE.
  Folder browser: FOLDER <path>, CLICK IDCANCEL, KEY ESC, CLOSE.
  Colour dialog:  COLOR <red> <green> <blue> (0 to 255 each), KEY ENTER (the colour it
                  shows), CLICK IDCANCEL, KEY ESC, CLOSE.
  Popup menus:    MENU <command id>|"<item text>", KEY ESC.
)";
}

}  // namespace gm::ui
