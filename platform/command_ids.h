// Numeric command ids: the framework's standard commands and the program's own.
#pragma once

namespace kpx {

// The framework's standard commands, with their classic values.
inline constexpr int ID_SEPARATOR = 0;
inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_CLOSE = 57602;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_SAVE_AS = 57604;
inline constexpr int ID_FILE_PAGE_SETUP = 57605;
inline constexpr int ID_FILE_PRINT_SETUP = 57606;
inline constexpr int ID_FILE_PRINT = 57607;
inline constexpr int ID_FILE_PRINT_DIRECT = 57608;
inline constexpr int ID_FILE_PRINT_PREVIEW = 57609;
inline constexpr int ID_FILE_MRU_FILE1 = 57616;
inline constexpr int ID_FILE_MRU_LAST = 57631; // the sixteenth recent file
inline constexpr int ID_EDIT_CLEAR = 57632;
inline constexpr int ID_EDIT_CLEAR_ALL = 57633;
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_CUT = 57635;
inline constexpr int ID_EDIT_FIND = 57636;
inline constexpr int ID_EDIT_PASTE = 57637;
inline constexpr int ID_EDIT_REPEAT = 57640;
inline constexpr int ID_EDIT_REPLACE = 57641;
inline constexpr int ID_EDIT_SELECT_ALL = 57642;
inline constexpr int ID_EDIT_UNDO = 57643;
inline constexpr int ID_EDIT_REDO = 57644;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_HELP_INDEX = 57666;
inline constexpr int ID_HELP_FINDER = 57667;
inline constexpr int ID_HELP_USING = 57668;
inline constexpr int ID_CONTEXT_HELP = 57669; // Shift+F1
inline constexpr int ID_HELP = 57670;         // F1
inline constexpr int ID_DEFAULT_HELP = 57671;
inline constexpr int ID_INDICATOR_CAPS = 59137;
inline constexpr int ID_INDICATOR_NUM = 59138;
inline constexpr int ID_VIEW_TOOLBAR = 59392;    // also the id of both toolbars
inline constexpr int ID_VIEW_STATUS_BAR = 59393; // also the id of the status bar

// The program's commands. Table commands act on the table's click cell, curve commands on
// the active curve view.
inline constexpr int ID_UPLOAD = 218;
inline constexpr int ID_ZOOM_BOX = 32772; // the zoom box takes this button's place
inline constexpr int ID_CURVE_MARK = 32778;
inline constexpr int ID_CURVE_INVERT = 32779;
inline constexpr int ID_CURVE_SHIFT = 32780;
inline constexpr int ID_INSERT_GRADE = 32781;
inline constexpr int ID_INSERT_READING = 32782;
inline constexpr int ID_DELETE_GRADE = 32783;
inline constexpr int ID_DELETE_READING = 32784;
inline constexpr int ID_CHANGE_LOAD = 32785;
inline constexpr int ID_MOVE_TO = 32786;
inline constexpr int ID_ZOOM_IN = 32787;
inline constexpr int ID_ZOOM_OUT = 32788;
inline constexpr int ID_FIT_WINDOW = 32790;
inline constexpr int ID_MULTIPLY_FROM = 32793;
inline constexpr int ID_CURVE_STYLE = 32795;
inline constexpr int ID_CHANGE_INTERVAL = 32796;
inline constexpr int ID_CLEAR_MARKS = 32797;
inline constexpr int ID_SET_COORDINATES = 32798;
inline constexpr int ID_RESTORE_FROM_RAW = 32800; // no menu item, button or key
inline constexpr int ID_CHANNEL_SETUP = 32801;    // no menu item, button or key
inline constexpr int ID_OPTIONS = 32802;
inline constexpr int ID_PRINT_OPTIONS = 32805; // not the framework's print setup (57606)
inline constexpr int ID_PAGE_SETUP = 32806;
inline constexpr int ID_ADD_FROM = 32814;
inline constexpr int ID_NEW_TEST = 32819; // the menu's New; Ctrl+N sends ID_FILE_NEW
inline constexpr int ID_ADD_UNLOADING = 32820;
inline constexpr int ID_EXPORT_IMAGE = 32834;
inline constexpr int ID_ONLINE_SUPPORT = 32866;
inline constexpr int ID_EXPORT_EXCEL = 32867;
inline constexpr int ID_NO_OPERATION = 32868; // no menu item; does nothing
inline constexpr int ID_CALIBRATION_TOOL = 32869;
inline constexpr int ID_CHECK_ANALYSIS_UPDATE = 32870;
inline constexpr int ID_CHECK_ACQUISITION_UPDATE = 32871;
inline constexpr int ID_EXPORT_WORD = 32873;

// Menu resources: the main menu, the curve and table context menus, the pane popups.
inline constexpr int IDR_MAINFRAME = 128;
inline constexpr int IDR_CURVE_CONTEXT = 103;
inline constexpr int IDR_TABLE_CONTEXT = 104;
inline constexpr int IDR_TABLE_TOOLS = 200;
inline constexpr int IDR_CURVE_TOOLS = 201;
// Toolbar resources.
inline constexpr int IDR_FILE_TOOLBAR = 128;
inline constexpr int IDR_CURVE_TOOLBAR = 134;

} // namespace kpx
