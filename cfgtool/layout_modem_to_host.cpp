/*
 * Describes bytes 1857 to 9034 of the record as constant rows, which the walk in record_layout.cpp
 * turns into values on keyword lines. Repeated settings go through Indexed rows: each further
 * element takes the next keyword number, and its fields are numbered by their order in the element
 * table. That works only while the keyword numbers are consecutive, which is why the init strings
 * need two rows. The rows follow one another without gaps, so an element's widths, its row's
 * stride and the offsets after it have to change together.
 */
#include "cfgtool/record_layout.h"

namespace cfgtool {
namespace {

using enum Encoding;
using enum LineEnd;
// In this file a text carries this option when another value follows it on the same line; a text
// that ends its line, or is the line's only value, leaves the option at its default.
constexpr TextOption kUnderscore = TextOption::EmptyAsUnderscore;

// Element tables: offset in the element, width, encoding (and option).

// InitString__1 .. InitString__5 and InitString__6 .. InitString_10 are one
// run of ten strings; the second half's keywords were added at the end of
// the keyword table.
constexpr Field kInitString[] = {{0, 51, BlankCodedText}};
// The single field fills the whole element, so its width has to equal the row's stride of 31.
// DialPrefix__6 starts at 2399 + 5 * 31 = 2554 and ends at 2584, just before DialSuffix__1.
constexpr Field kDialPrefix[] = {{0, 31, BlankCodedText}};
// Three elements of 26 bytes take 78 bytes from 2585, which puts ExitString at 2663.
constexpr Field kDialSuffix[] = {{0, 26, BlankCodedText}};
// NoConnect__4 starts at 2694 + 3 * 21 = 2757 and ends at 2777, the byte before DtrTiming.
constexpr Field kNoConnect[] = {{0, 21, BlankCodedText}};
// Has the width and encoding of the single path rows such as UploadPath, but sits in a table
// because three keywords share it. DownloadPath__3 covers 3039 to 3085.
constexpr Field kDownloadPath[] = {{0, 47, WordText}};
// The row starts at 4786, after 21 carried bytes that must stay in the table to keep the record
// fully covered. QWKFile__2 covers 4799 to 4811.
constexpr Field kQwkFile[] = {{0, 13, WordText}};

// Two texts share one line: the 13-byte one is value 1 and the 47-byte one value 2, together the
// stride of 60. For WildCards__16 the element starts at 3087 + 15 * 60 = 3987, so value 2 covers
// 4000 to 4046, right up to UploadPath.
constexpr Field kWildCards[] = {
    {0, 13, BlankCodedText, kUnderscore},
    {13, 47, BlankCodedText},
};

// Serves Internal__1 to Internal__9. The tenth pair has the same two fields at 4892 and 4893,
// where a tenth element would lie, but its ValueOf rows look up Internal__10 by name and so do not
// need its number to follow that of Internal__9. A change to this pair has to be repeated in those
// two rows.
constexpr Field kInternal[] = {
    {0, 1, Flag},
    {1, 1, Character},
};

// An external protocol record; its last value, the hexadecimal bytes,
// follows the twelfth value after one blank.
constexpr Field kPRecs[] = {
    {0, 21, BlankCodedText, kUnderscore},    // value 1
    {21, 41, BlankCodedText, kUnderscore},
    {62, 51, BlankCodedText, kUnderscore},
    {113, 1, Flag},
    {114, 1, Flag},                          // value 5
    {115, 1, Flag},
    {116, 1, Flag},
    {117, 1, Flag},
    {118, 1, Character},
    {119, 61, BlankCodedText, kUnderscore},  // value 10
    {180, 61, BlankCodedText, kUnderscore},
    {241, 1, Flag},
    {242, 21, HexBytes},
};

// The order here is the order of the 11 values on a Term line, so a field inserted in the middle
// renumbers all that follow. The widths add up to the stride of 29. Value 3 of Term__2 is at 8053
// + 29 + 12 = 8094 and runs to 8102.
constexpr Field kTerm[] = {
    {0, 1, Number},                          // value 1
    {1, 11, BlankCodedText, kUnderscore},
    {12, 9, BlankCodedText, kUnderscore},
    {21, 1, Flag},
    {22, 1, Flag},                           // value 5
    {23, 1, Flag},
    {24, 1, Flag},
    {25, 1, Flag},
    {26, 1, Flag},
    {27, 1, Flag},                           // value 10
    {28, 1, Flag},
};

// The widths 9 and 45 add up to the stride of 54. HostExternal__3 starts at 8840 + 2 * 54 = 8948,
// and its second text covers 8957 to 9001, just before LastCaller.
constexpr Field kHostExternal[] = {
    {0, 9, BlankCodedText, kUnderscore},
    {9, 45, BlankCodedText},
};

// Modem and dialling strings, file names and paths, ASCII and internal
// transfers, protocols, terminals and host mode: offsets 1857 to 9034.
constexpr LayoutRow kRows[] = {
    // Single (offset, width, keyword, encoding); ValueOf adds the value number;
    // Indexed and Values (offset, elements, bytes each, first keyword, element table).
    Indexed( 1857,    5,   51, K("InitString__1"),   kInitString),
    Indexed( 2112,    5,   51, K("InitString__6"),   kInitString),
    Single(  2367,    1, K("SendAllAtStart"),       Flag),
    Single(  2368,   31, K("ConnectString"),        WordText),
    Indexed( 2399,    6,   31, K("DialPrefix__1"),   kDialPrefix),
    Indexed( 2585,    3,   26, K("DialSuffix__1"),   kDialSuffix),
    Single(  2663,   31, K("ExitString"),           BlankCodedText),
    Indexed( 2694,    4,   21, K("NoConnect__1"),    kNoConnect),
    Single(  2778,    1, K("DtrTiming"),            Number),
    Single(  2779,   31, K("HangUpString"),         WordText),
    Single(  2810,   21, K("Ring"),                 WordText),
    Single(  2831,   21, K("OkString"),             WordText),
    Single(  2852,   31, K("DialCancelString"),     WordText),
    Single(  2883,    2, K("DialTime"),             Number),
    Single(  2885,    2, K("ReDialDelay"),          Number),
    Single(  2887,    2, K("ReDialPause"),          Number),
    Single(  2889,   21, K("AutoAnswer"),           WordText),
    Single(  2910,    1, K("PickItUp"),             Flag),
    Single(  2911,   16, K("BeforeChange"),         WordText),
    Single(  2927,   16, K("AfterChange"),          WordText),
    Single(  2943,    1, K("ModemStringDelay"),     Number),
    Single(  2944,    1, K("ForceInit"),            Flag),
    Indexed( 2945,    3,   47, K("DownloadPath__1"), kDownloadPath),
    Single(  3086,    1, K("CurrentDownload"),      Number),
    Indexed( 3087,   16,   60, K("WildCards__1"),    kWildCards),
    Single(  4047,   47, K("UploadPath"),           WordText),
    Single(  4094,   47, K("ScriptPath"),           WordText),
    Single(  4141,   47, K("PhonePath"),            WordText),
    Single(  4188,   47, K("EditorName"),           BlankCodedText),
    Single(  4235,   47, K("ListName"),             BlankCodedText),
    Single(  4282,   47, K("ProtocolPath"),         WordText),
    Single(  4329,   47, K("CapturePath"),          WordText),
    Single(  4376,   47, K("ShellPath"),            WordText),
    Single(  4423,   47, K("SwapFile"),             WordText),
    Single(  4470,   47, K("UtilityPath"),          WordText),
    Single(  4517,   47, K("LogFile"),              WordText),
    Single(  4564,   47, K("ManualPath"),           WordText),
    Single(  4611,   47, K("AfterDownload"),        WordText),
    Single(  4658,   47, K("AfterUpload"),          WordText),
    Single(  4705,   47, K("SemaPhoreDirectory"),   WordText),
    Single(  4752,   13, K("SemaExitFile"),         WordText),
    Carried( 4765,   21),
    Indexed( 4786,    3,   13, K("QWKFile__1"),      kQwkFile),
    Single(  4825,    9, K("CaptureFile"),          WordText),
    Single(  4834,    9, K("TranslateFile"),        WordText),
    Single(  4843,    1, K("A_StripHigh"),          Flag),
    Single(  4844,    1, K("A_RemoteAbort"),        Number),
    Single(  4845,    1, K("A_LocalEcho"),          Flag),
    Single(  4846,    1, K("A_ExpandBlanks"),       Flag),
    Single(  4847,    1, K("A_LinePace"),           Number),
    Single(  4848,    1, K("A_CharPace"),           Number),
    Single(  4849,    1, K("A_UpCrTransLate"),      Number),
    Single(  4850,    1, K("A_UpLfTransLate"),      Number),
    Single(  4851,    1, K("A_DwCrTransLate"),      Number),
    Single(  4852,    1, K("A_DwLfTransLate"),      Number),
    Single(  4853,    1, K("Z_CRC32"),              Flag),
    Single(  4854,    1, K("Z_Recovery"),           Flag),
    Single(  4855,    1, K("Z_TouchFile"),          Flag),
    Single(  4856,    1, K("Z_IncreaseAllow"),      Flag),
    Single(  4857,    1, K("Z_CheckFileDate"),      Flag),
    Single(  4858,    1, K("Z_AlwaysOverwrite"),    Flag),
    Single(  4859,   11, K("Z_Signature"),          HexBytes),
    Single(  4870,    1, K("Z_AutoUpload"),         Flag),
    Single(  4871,    1, K("CPSadjust"),            Number),
    Single(  4872,    1, K("HangUpAfterWait"),      Number),
    Single(  4873,    1, K("HangUpAfter"),          Flag),
    Indexed( 4874,    9,    2, K("Internal__1"),     kInternal),
    ValueOf( 4892,    1, K("Internal__10"),       1, Flag),
    ValueOf( 4893,    1, K("Internal__10"),       2, Character),
    Indexed( 4894,   12,  263, K("PRecs__1"),        kPRecs),
    Single(  8050,    1, K("Protocol"),             Number),
    Single(  8051,    1, K("AutoOn"),               Flag),
    Single(  8052,    1, K("Terminal"),             Number),
    Indexed( 8053,   16,   29, K("Term__1"),         kTerm),
    Single(  8517,    1, K("IsHostAnOpenSystem"),   Flag),
    Single(  8518,   58, K("HostInit"),             WordText),
    Single(  8576,   47, K("HostDownload"),         WordText),
    Single(  8623,   47, K("HostUp"),               WordText),
    Single(  8670,   25, K("ShutDownPassword"),     WordText),
    Single(  8695,    1, K("HostSound"),            Flag),
    Single(  8696,    1, K("HostRing"),             Number),
    Carried( 8697,    1),
    Single(  8698,    1, K("FaxAllow"),             Flag),
    Single(  8699,   58, K("FaxInit"),              WordText),
    Single(  8757,   31, K("FaxAnswer"),            WordText),
    Single(  8788,    1, K("FaxInternal"),          Flag),
    Single(  8789,   51, K("FaxCommand"),           BlankCodedText),
    Indexed( 8840,    3,   54, K("HostExternal__1"), kHostExternal),
    Single(  9002,   31, K("LastCaller"),           WordText),
    Single(  9033,    1, K("SettleDownTime"),       Number),
    Single(  9034,    1, K("LoginTimeout"),         Number),
};

}  // namespace

// Returns a view, not a copy. The rows and the element tables they point to have static storage,
// so the span stays valid for the whole run.
std::span<const LayoutRow> LayoutModemToHost() { return kRows; }

}  // namespace cfgtool
