/*
 * Maps the record bytes 9035 to 16776 to keywords, as constant data without any logic of its own.
 * Small element tables describe one element of a repeated setting, with offsets counted from the
 * start of that element, and the rows of kRows place those elements in the record beside the
 * single fields. Each row starts on the byte after the previous row's end, Carried rows filling
 * the stretches without a keyword, so changing a width shifts every later offset. LayoutLoginToFax
 * hands the finished rows out.
 */
#include "cfgtool/record_layout.h"

namespace cfgtool {
namespace {

using enum Encoding;
using enum LineEnd;
// Import values are counted as runs of non-blanks, so an empty text in mid-line needs a visible
// mark. If value 2 of a User line left nothing behind, value 3 would stand as word 3 and be read
// as value 2.
constexpr TextOption kUnderscore = TextOption::EmptyAsUnderscore;
// The option is chosen per field, not per line: in kBoss the first two texts take this one, while
// the fifth value takes kUnderscore.
constexpr TextOption kUnderscoreBlankEmpty = TextOption::EmptyAsUnderscoreBlankEmpty;

// Element tables: offset in the element, width, encoding (and option).

constexpr Field kAutoName[] = {{0, 41, BlankCodedText}};
// One field fills the whole element, so the width here must equal the 41 bytes each in its row.
// Twenty elements take 820 bytes, from 9855 up to 10674, and the mini scripts start right behind
// them.
constexpr Field kAutoPwd[] = {{0, 41, BlankCodedText}};
// A mini script's two texts lie in two separate arrays.
constexpr Field kMiniScript[] = {{0, 41, BlankCodedText}};
// As WordText the value is a single word of the import line, so anything after a blank is not part
// of it. The three elements start at 14004, 14017 and 14030.
constexpr Field kCostFile[] = {{0, 13, WordText}};
// Three elements of 46 bytes, the width that Inbound and Outbound also have, start at 14815, 14861
// and 14907 and end just before PasswordFile at 14953.
constexpr Field kNodelist[] = {{0, 46, WordText}};

// The order of the entries is the order of the values on the line: value 16, the node address, is
// word 17. The fields adjoin and end at 164 + 26 = 190, the element size in the row, so for
// User__2 that address lies at 12103 + 190 + 153 = 12446. The last text needs no mark when empty,
// because no value follows that could move up.
constexpr Field kUser[] = {
    {0, 31, BlankCodedText, kUnderscore},    // value 1
    {31, 31, BlankCodedText, kUnderscore},
    {62, 25, BlankCodedText, kUnderscore},
    {87, 25, BlankCodedText, kUnderscore},
    {112, 1, Flag},                          // value 5
    {113, 1, Flag},
    {114, 1, Flag},
    {115, 1, Flag},
    {116, 1, Flag},
    {117, 1, Flag},                          // value 10
    {118, 1, Flag},
    {119, 1, Flag},
    {120, 1, Flag},
    {121, 1, Flag},
    {122, 31, BlankCodedText, kUnderscore},  // value 15
    {153, 8, NodeAddress},
    {161, 1, Flag},
    {162, 1, Number},
    {163, 1, Number},
    {164, 26, BlankCodedText},               // value 20
};

// Seven values fill 56 bytes without a gap. Boss__8 starts at 14269 + 7 * 56 = 14661 and ends
// where EmsiProfile begins, at 14717.
constexpr Field kBoss[] = {
    {0, 17, BlankCodedText, kUnderscoreBlankEmpty},
    {17, 26, BlankCodedText, kUnderscoreBlankEmpty},
    {43, 1, Number},
    {44, 1, Number},
    {45, 9, BlankCodedText, kUnderscore},
    {54, 1, Flag},
    {55, 1, Flag},
};

// On import the first word after the keyword goes to bytes 0 to 12 of the element and the second
// to bytes 13 to 25.
constexpr Field kPhoneConvert[] = {
    {0, 13, BlankCodedText},
    {13, 13, BlankCodedText},
};

// The element is 26 bytes long like that of kPhoneConvert but is split 5 and 21, so the two tables
// cannot stand in for each other although their sizes agree.
constexpr Field kModemMatch[] = {
    {0, 5, BlankCodedText},
    {5, 21, BlankCodedText},
};

// Two one-byte numbers come before the text, so the text of AutoRequest_10 lies at 15419 + 9 * 28
// + 2 = 15673. The ten elements end at 15698, just before a Carried stretch.
constexpr Field kAutoRequest[] = {
    {0, 1, Number},
    {1, 1, Number},
    {2, 26, WordText},
};

// Six pairs: the odd values, then the even values of the line.
constexpr Field kBBSpos[] = {
    {0, 1, Number},
    {1, 1, Number},
};

// Autologin, users, costs, various files, point system, automatic
// requests, BBS list positions, fax and time zone: offsets 9035 to 16776.
constexpr LayoutRow kRows[] = {
    // Single (offset, width, keyword, encoding); ValueOf adds the value number;
    // Indexed and Values (offset, elements, bytes each, first keyword, element table).
    Indexed( 9035,   20,   41, K("AutoName__1"),     kAutoName),
    Indexed( 9855,   20,   41, K("AutoPwd__1"),      kAutoPwd),
    Indexed(10675,   16,   41, K("MiniScript__1"),   kMiniScript, Plain, 1),
    Indexed(11331,   16,   41, K("MiniScript__1"),   kMiniScript, Plain, 2),
    Single( 11987,   41, K("Location"),             BlankCodedText),
    Single( 12028,   41, K("PhoneNum"),             WordText),
    Single( 12069,    1, K("ActiveUser"),           Number),
    Single( 12070,    1, K("IEMSI"),                Flag),
    Single( 12071,    1, K("IEMSIinfotime"),        Number),
    Carried(12072,   31),
    Indexed(12103,   10,  190, K("User__1"),         kUser, TrailingBlank),
    Single( 14003,    1, K("CalculateCosts"),       Flag),
    Indexed(14004,    3,   13, K("CostFile__1"),     kCostFile),
    Single( 14043,    1, K("ShowCostsBefore"),      Flag),
    Single( 14044,    1, K("ShowCostsAfter"),       Flag),
    Single( 14045,    4, K("MaxCosts"),             Number),
    Single( 14049,    6, K("Currency"),             WordText),
    Single( 14055,    1, K("DecimalPoint"),         Number),
    Single( 14056,    2, K("PayByPeriod"),          Number),
    Single( 14058,    1, K("CalcFromStart"),        Flag),
    Single( 14059,    4, K("MaxCostsPerDay"),       Number),
    Single( 14063,    4, K("MaxCostsPerDayUsed"),   Number),
    Single( 14067,    6, K("Currency2"),            WordText),
    Single( 14073,    4, K("CurrencyDiv2"),         Number),
    Single( 14077,   61, K("AsciiReceiveFile"),     WordText),
    Single( 14138,   61, K("FileList"),             WordText),
    Single( 14199,   61, K("HistoryFile"),          WordText),
    Single( 14260,    9, K("LastScript"),           WordText),
    Indexed(14269,    8,   56, K("Boss__1"),         kBoss),
    Single( 14717,    1, K("EmsiProfile"),          Number),
    Single( 14718,    1, K("SystemPrefix"),         Number),
    Single( 14719,    1, K("ZoneMatch"),            Flag),
    Single( 14720,    1, K("PortalSimulation"),     Flag),
    Single( 14721,    1, K("MailZap"),              Flag),
    Single( 14722,    1, K("AskMailDevice"),        Flag),
    Single( 14723,   46, K("Inbound"),              WordText),
    Single( 14769,   46, K("Outbound"),             WordText),
    Indexed(14815,    3,   46, K("Nodelist__1"),     kNodelist),
    Single( 14953,   13, K("PasswordFile"),         WordText),
    Indexed(14966,    5,   26, K("PhoneConvert__1"), kPhoneConvert),
    Indexed(15096,    5,   26, K("ModemMatch__1"),   kModemMatch),
    Single( 15226,    1, K("SendBBS"),              Flag),
    Single( 15227,    1, K("MaxRedial"),            Number),
    Single( 15228,   47, K("PointEditor"),          BlankCodedText),
    Single( 15275,   47, K("PointImport"),          BlankCodedText),
    Single( 15322,   47, K("PointExport"),          BlankCodedText),
    Single( 15369,   47, K("AfterMail"),            BlankCodedText),
    Single( 15416,    1, K("PickUpMail"),           Flag),
    Single( 15417,    1, K("UseAKA"),               Flag),
    Single( 15418,    1, K("NegotiateStyle"),       Number),
    Indexed(15419,   10,   28, K("AutoRequest__1"),  kAutoRequest),
    Carried(15699,   82),
    Single( 15781,   41, K("TagGenerate"),          WordText),
    Single( 15822,   31, K("PadSearch"),            WordText),
    Carried(15853,   59),
    Values( 15912,    6,    2, K("BBSpos"),          kBBSpos, TrailingBlank),
    Carried(15924,  133),
    Single( 16057,    1, K("FaxDevice"),            Number),
    Single( 16058,    1, K("ReceiveClass"),         Number),
    Single( 16059,    1, K("FaxClass"),             Number),
    Single( 16060,    4, K("FaxBPSrate"),           Number),
    Single( 16064,    1, K("FaxECM"),               Character),
    Single( 16065,   21, K("FaxInitStr"),           RestOfLineText),
    Single( 16086,   31, K("FaxDialPrefix"),        RestOfLineText),
    Single( 16117,   21, K("StationIdStr"),         RestOfLineText),
    Single( 16138,    1, K("FaxRingCount"),         Number),
    Single( 16139,    1, K("FaxSendRetries"),       Number),
    Single( 16140,    2, K("FaxDelay"),             Number),
    Single( 16142,    2, K("FaxWidth"),             Number),
    Single( 16144,    1, K("FaxFine"),              Flag),
    Single( 16145,   77, K("HeaderText"),           RestOfLineText),
    Single( 16222,    1, K("PageSize"),             Number),
    Single( 16223,    1, K("TopMargin"),            Number),
    Single( 16224,    2, K("LeftMargin"),           Number),
    Single( 16226,    1, K("FaxControl"),           Flag),
    Single( 16227,    1, K("FaxSlowInit"),          Flag),
    Single( 16228,   13, K("MultiList"),            WordText),
    Single( 16241,   13, K("MultiFile"),            WordText),
    Single( 16254,   13, K("MultiCover"),           WordText),
    Single( 16267,    2, K("MultiTime"),            Number),
    Single( 16269,   13, K("FaxPassword"),          RestOfLineText),
    Single( 16282,    1, K("AutoEncrypt"),          Flag),
    Single( 16283,   47, K("FaxFilePath"),          WordText),
    Single( 16330,   47, K("FaxInPath"),            WordText),
    Single( 16377,   47, K("FaxOutPath"),           WordText),
    Single( 16424,   13, K("FontFile"),             WordText),
    Single( 16437,   13, K("HPFontFile"),           WordText),
    Single( 16450,   13, K("LogoFile"),             WordText),
    Single( 16463,   13, K("DefCoverFile"),         WordText),
    Carried(16476,    1),
    Single( 16477,    9, K("FaxPhone"),             WordText),
    Single( 16486,    1, K("tPrinter"),             Number),
    Single( 16487,   47, K("PrintDest"),            WordText),
    Single( 16534,    1, K("UseScaling"),           Flag),
    Single( 16535,    1, K("SuppressBlanks"),       Flag),
    Single( 16536,    1, K("AutoPrint"),            Flag),
    Single( 16537,    1, K("PrintHeader"),          Flag),
    Single( 16538,   31, K("FaxFrom"),              RestOfLineText),
    Single( 16569,   31, K("FaxTo"),                RestOfLineText),
    Single( 16600,   25, K("FaxNum"),               RestOfLineText),
    Single( 16625,    2, K("GMT"),                  SignedNumber),
    Carried(16627,  150),
};

}  // namespace

// kRows is local to this file, so this is the way to it from elsewhere. The span copies nothing
// and stays valid for the whole run, because the array has static storage.
std::span<const LayoutRow> LayoutLoginToFax() { return kRows; }

}  // namespace cfgtool
