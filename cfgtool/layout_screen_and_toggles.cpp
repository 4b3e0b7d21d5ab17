/*
 * Maps bytes 0 to 1856 of the record to keyword lines, as a constant table without logic of its
 * own. Each row begins where the one before it ends, so a changed width or element count shifts
 * the offsets of all rows after it. Carried rows keep the unnamed bytes accounted for, and the
 * walk in record_layout.cpp skips them because their keyword is 0. Arrays take their shape from
 * the small element tables, while ValueOf rows number by hand the separate fields that share a
 * line, as with SoundOnOff and StatusOnOffline.
 */
#include "cfgtool/record_layout.h"

namespace cfgtool {
namespace {

using enum Encoding;
using enum LineEnd;
// Only the first text of the External lines uses this option here. The texts in the Device and
// CustomNote tables leave it out and keep the default of their Field, even where further values
// follow them on the line, so do not assume that a text in mid-line has it.
constexpr TextOption kUnderscore = TextOption::EmptyAsUnderscore;

// Element tables: offset in the element, width, encoding (and option).

constexpr Field kCustomRegs[] = {{0, 2, Number}};
// Used by a Values row, so the three notes are values 1 to 3 of one CustomNote line and not three
// keywords. With one field per element the value number is simply the element's position: the
// third note starts at 262 + 2 * 21 = 304, is value 3 and ends at 324, just before BigPhone.
// CustomRegs works the same way with 2-byte numbers. Both rows, like UArtSettings, ask for a
// trailing blank, which then applies to the whole line.
constexpr Field kCustomNote[] = {{0, 21, BlankCodedText}};

// Three values per element: "$" and 4 digits, "$" and 2, "$" and 2.
constexpr Field kUArtSettings[] = {
    {0, 2, HexNumber},
    {2, 1, HexNumber},
    {3, 1, HexNumber},
};

// The walk numbers values by their index in this table, so the order is part of the file format: a
// field inserted in the middle would renumber every later value on all ten Device lines. Number is
// used for widths of 1, 2 and 4 bytes, so the width column alone tells how many bytes a value
// takes. The widths add up to the stride of 56. Value 4 of Device__2, for instance, covers 381 +
// 56 + 23 = 460 to 463. Device__10 starts at 885, and its value 23 is byte 940, directly before
// SwapMethod.
constexpr Field kDevice[] = {
    {0, 1, Number},            // value 1
    {1, 1, Number},
    {2, 21, BlankCodedText},
    {23, 4, Number},           // signed 32-bit
    {27, 1, Flag},             // value 5
    {28, 1, Number},
    {29, 1, Character},
    {30, 1, Number},
    {31, 2, Number},
    {33, 2, Number},           // value 10
    {35, 1, Flag},
    {36, 1, Flag},
    {37, 1, Flag},
    {38, 1, Number},
    {39, 1, Flag},             // value 15
    {40, 1, Flag},
    {41, 1, Number},
    {42, 1, Number},
    {43, 1, Number},
    {44, 1, Flag},             // value 20
    {45, 1, Flag},
    {46, 9, WordText},
    {55, 1, Number},
};

// Each External keyword gets a line of two texts, 5 and 61 bytes wide, which together make the
// stride of 66. External__12 starts at 1012 + 11 * 66 = 1738, so its second text covers 1743 to
// 1803 and the toggles can begin at 1804. Widening either text means raising the stride as well,
// or the elements would overlap, and then moving all the toggle offsets.
constexpr Field kExternal[] = {
    {0, 5, BlankCodedText, kUnderscore},
    {5, 61, BlankCodedText},
};

// Offset 0 to 225 is the header, which no keyword names; 226 to 1856 are
// the screen, communication, general-option, external-program and toggle
// settings.
constexpr LayoutRow kRows[] = {
    // Single (offset, width, keyword, encoding); ValueOf adds the value number;
    // Indexed and Values (offset, elements, bytes each, first keyword, element table).
    Carried(    0,    4, "record checksum"),
    Carried(    4,    1, "encrypted flag"),
    Carried(    5,    5, "not interpreted"),
    Carried(   10,    4, "fingerprint"),
    Carried(   14,  212, "version text and further bytes"),
    Single(   226,    1, K("AutoPaletteMono"),      Number),
    Single(   227,    1, K("AutoPaletteColor"),     Number),
    Single(   228,    1, K("WindowSound"),          Flag),
    Single(   229,    1, K("Explode"),              Number),
    Single(   230,    1, K("DirectVideo"),          Number),
    Single(   231,    1, K("CheckSnow"),            Flag),
    Single(   232,    2, K("ScreenBlankSeconds"),   Number),
    Single(   234,    1, K("ShowSnakes"),           Flag),
    Single(   235,    1, K("FadeOut"),              Flag),
    Single(   236,    1, K("CenterIfWide"),         Flag),
    Single(   237,    1, K("StartUpLength"),        Number),
    Values(   238,   12,    2, K("CustomRegs"),      kCustomRegs, TrailingBlank),
    Values(   262,    3,   21, K("CustomNote"),      kCustomNote, TrailingBlank),
    Single(   325,    1, K("BigPhone"),             Flag),
    Single(   326,    1, K("Force850"),             Flag),
    Single(   327,    1, K("BackgroundHigh"),       Flag),
    Single(   328,    1, K("C_Information"),        Number),
    Single(   329,    1, K("C_InformationBold"),    Number),
    Single(   330,    1, K("C_Terminal"),           Number),
    Single(   331,    1, K("C_StatusLine"),         Number),
    Single(   332,    1, K("C_StatusHigh"),         Number),
    Single(   333,    1, K("C_Menus"),              Number),
    Single(   334,    1, K("C_MenuLine"),           Number),
    Single(   335,    1, K("C_MenuHead"),           Number),
    Single(   336,    1, K("C_MenuText"),           Number),
    Single(   337,    1, K("C_MenuTextHigh"),       Number),
    Single(   338,    1, K("C_MenuTextBold"),       Number),
    Single(   339,    1, K("C_Edit"),               Number),
    Single(   340,    1, K("C_MenuBar"),            Number),
    Single(   341,    1, K("C_PhoneTop"),           Number),
    Single(   342,    1, K("C_PhoneText"),          Number),
    Single(   343,    1, K("C_PhoneBar"),           Number),
    Single(   344,    1, K("C_HelpMenu"),           Number),
    Single(   345,    1, K("C_HelpMenuHigh"),       Number),
    Single(   346,    1, K("C_ChatRemote"),         Number),
    Single(   347,    1, K("C_ChatLocal"),          Number),
    Single(   348,    1, K("DefaultDevice"),        Number),
    Values(   349,    8,    4, K("UArtSettings"),    kUArtSettings, TrailingBlank),
    Indexed(  381,   10,   56, K("Device__1"),       kDevice),
    Single(   941,    1, K("SwapMethod"),           Number),
    Single(   942,    1, K("ShellSwap"),            Flag),
    Single(   943,    2, K("WarnDays"),             Number),
    Single(   945,    2, K("ScrollBackBufferSize"), Number),
    Single(   947,    1, K("Use24Hour"),            Flag),
    Single(   948,    1, K("PauseTime"),            Number),
    Single(   949,   21, K("PauseChar"),            WordText),
    Carried(  970,    4),
    Single(   974,    1, K("TagChar"),              Character),
    Single(   975,    1, K("BackEd"),               Character),
    Single(   976,    1, K("WarnMinutes"),          Number),
    Single(   977,    1, K("InformationTime"),      Number),
    Single(   978,    2, K("LogSize"),              Number),
    Single(   980,    2, K("InactivitySeconds"),    Number),
    ValueOf(  982,    2, K("SoundOnOff"),         1, Number),
    ValueOf(  984,    2, K("SoundOnOff"),         2, Number),
    Single(   986,    1, K("AutoPassword"),         Number),
    Single(   987,    2, K("Country"),              Number),
    Single(   989,    2, K("DateSep"),              OneCharText),
    Single(   991,    2, K("TimeSep"),              OneCharText),
    Single(   993,    2, K("DecimalSep"),           OneCharText),
    Single(   995,    2, K("ThousandSep"),          OneCharText),
    Single(   997,    1, K("LineSep"),              Character),
    Single(   998,    4, K("FindDrives"),           HexNumber),
    Single(  1002,    4, K("ScanDrives"),           HexNumber),
    Single(  1006,    1, K("ScrollRelease"),        Flag),
    Single(  1007,    1, K("MenuBack"),             Character),
    ValueOf( 1008,    1, K("StatusOnOffline"),    1, Number),
    ValueOf( 1009,    1, K("StatusOnOffline"),    2, Number),
    ValueOf( 1010,    1, K("StatusOnOffline"),    3, Number),
    ValueOf( 1011,    1, K("StatusOnOffline"),    4, Number),
    Indexed( 1012,   12,   66, K("External__1"),     kExternal),
    Single(  1804,    1, K("Sound"),                Flag),
    Single(  1805,    1, K("BlockInfo"),            Flag),
    Single(  1806,    1, K("HidePasswords"),        Flag),
    Single(  1807,    1, K("ConnectNoise"),         Flag),
    Single(  1808,    1, K("UseMouse"),             Flag),
    Single(  1809,    1, K("TagAdvance"),           Flag),
    Single(  1810,    1, K("AutoAnsi"),             Flag),
    Single(  1811,    1, K("StartPhone"),           Flag),
    Single(  1812,    1, K("AreYouSureAltX"),       Flag),
    Single(  1813,    1, K("AreYouSureAltH"),       Flag),
    Single(  1814,    1, K("OpenLogAtStart"),       Flag),
    Single(  1815,    1, K("QuickDial"),            Flag),
    Single(  1816,    1, K("StartInTop"),           Flag),
    Single(  1817,    1, K("UseEnhancedKeys"),      Flag),
    Single(  1818,    1, K("AutoSaveConfig"),       Flag),
    Single(  1819,    1, K("CryptAllFiles"),        Flag),
    Single(  1820,    1, K("OpeningScreen"),        Flag),
    Single(  1821,    1, K("AutoUpdateBaud"),       Flag),
    Single(  1822,    1, K("FlushCache"),           Flag),
    Single(  1823,    1, K("JumpPhoneHangup"),      Flag),
    Single(  1824,    1, K("AutoSaveScrollBack"),   Flag),
    Single(  1825,    1, K("AutoSaveTagFile"),      Flag),
    Single(  1826,    1, K("AutoSaveHistory"),      Flag),
    Single(  1827,    1, K("BigConnect"),           Flag),
    Single(  1828,    1, K("JumpBackToPhone"),      Flag),
    Single(  1829,    1, K("BackupFiles"),          Flag),
    Single(  1830,    1, K("ShowCtrl"),             Flag),
    Single(  1831,    1, K("ShowAlt"),              Flag),
    Single(  1832,    1, K("ShowCtrlShift"),        Flag),
    Single(  1833,    1, K("AfterTransferNoise"),   Flag),
    Single(  1834,    1, K("AutoOpenCapture"),      Flag),
    Single(  1835,    1, K("AutoOverwriteCap"),     Flag),
    Single(  1836,    1, K("AutoAppendCap"),        Flag),
    Single(  1837,    1, K("ChatWrapper"),          Flag),
    Single(  1838,    1, K("BeepKey"),              Flag),
    Single(  1839,    1, K("CtrlCodesInCapture"),   Flag),
    Single(  1840,    1, K("BlindSupport"),         Flag),
    Single(  1841,    1, K("PasswordCheck"),        Flag),
    Single(  1842,    1, K("AutoUntagDialer"),      Flag),
    Single(  1843,    1, K("ProgramInfo"),          Flag),
    Single(  1844,    1, K("DescriptionImport"),    Flag),
    Single(  1845,    1, K("CaptureKeystrokes"),    Flag),
    Single(  1846,    1, K("AskDeviceAtStart"),     Flag),
    Single(  1847,    1, K("SaveBeforeDial"),       Flag),
    Single(  1848,    1, K("EndPic"),               Flag),
    Single(  1849,    1, K("ShowConnectBaud"),      Flag),
    Single(  1850,    1, K("TransferSlice"),        Flag),
    Carried( 1851,    1),
    Single(  1852,    1, K("AskChangePhone"),       Flag),
    Single(  1853,    1, K("SecondBackup"),         Flag),
    Single(  1854,    1, K("DeafSwitch"),           Flag),
    Single(  1855,    1, K("ChangeSort"),           Flag),
    Single(  1856,    1, K("DialerAbort"),          Flag),
};

}  // namespace

// The span takes its length from the array, so adding a row needs no separate count. The section's
// first and last offset are written out again in LayoutSections, though, and have to be changed
// there if this table comes to cover other bytes. The walk itself reads only the rows, not those
// two bounds. The view refers to static data, so callers may keep it.
std::span<const LayoutRow> LayoutScreenAndToggles() { return kRows; }

}  // namespace cfgtool
