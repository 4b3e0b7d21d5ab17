/*
 * Fixes the numbering of the keywords at compile time and offers the lookups between names and
 * numbers. The layout tables go through K, which resolves an exact spelling while compiling, so a
 * row holds a plain number. The import goes through KeywordNumber at run time with an upper-cased
 * word, then asks KeywordHasNoField before it looks for the fields of that number. PaddedKeyword
 * leads the other way, from a number to the fixed-width column text. All of them read the same
 * constant array, and 0 is the shared answer for a name that is not found.
 */
#pragma once
// The keyword table of the configuration text file. A keyword's number is
// its 1-based position; the record layout and the import's dispatch use the
// numbers, so no entry may be moved, removed or inserted. Indexed settings
// have one keyword per element ("Device__1" .. "Device_10"); settings added
// later sit at the end of the table (InitString__6 is 431, far from
// InitString__5 at 134).

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace cfgtool {

// Both the array size and the loops over the table depend on this count, so it must grow together
// with an entry added at the end. The array has 488 elements: the unused one at index 0 and the
// numbers 1 to 487, with "GMT" last. One name too many for the count does not compile, but one too
// few does: the array would end in an empty name, which the searches would then treat as a
// keyword.
inline constexpr int kKeywordCount = 487;
// Width of the keyword column of an export line: every keyword is padded
// with blanks to it.
inline constexpr std::size_t kKeywordColumn = 21;

// Entries that name no field: the export never writes them and the import
// answers them with "Keyword error ".
inline constexpr int kKeywordRuler = 275;       // 21 "-" characters
// The slot keeps the numbers behind it in place: "AskChangePhone" stays 425 only because 424 is
// occupied. Its name can still be found, so an import line starting with "reservedentry" in any
// case gives 424 and is reported as a keyword without a field. That differs from an unknown word,
// which counts as a line in error and changes the outcome of the import.
inline constexpr int kKeywordReserved = 424;    // an unused slot
// It reads like an ordinary setting and sits between "DefCoverFile" (475) and "FaxPhone" (477),
// yet no row of layout_login_to_fax.cpp refers to it. An import line that gives it a value leaves
// the record untouched, because ApplyImportLine returns before its storing loop. Giving it a field
// would take both a layout row and its removal from KeywordHasNoField; with the row alone the
// import would still refuse the line.
inline constexpr int kKeywordUseComposer = 476;

// Index 0 is unused so that the array is indexed by keyword number.
inline constexpr std::array<std::string_view, kKeywordCount + 1> kKeywordNames = {
    "",
    /*   1 */ "AutoPaletteMono",      "AutoPaletteColor",     "WindowSound",          "Explode",
    /*   5 */ "DirectVideo",          "CheckSnow",            "ScreenBlankSeconds",   "ShowSnakes",
    /*   9 */ "FadeOut",              "CenterIfWide",         "StartUpLength",        "CustomRegs",
    /*  13 */ "CustomNote",           "BigPhone",             "Force850",             "C_Information",
    /*  17 */ "C_InformationBold",    "C_Terminal",           "C_StatusLine",         "C_StatusHigh",
    /*  21 */ "C_Menus",              "C_MenuLine",           "C_MenuHead",           "C_MenuText",
    /*  25 */ "C_MenuTextHigh",       "C_MenuTextBold",       "C_Edit",               "C_MenuBar",
    /*  29 */ "C_PhoneTop",           "C_PhoneText",          "C_PhoneBar",           "C_HelpMenu",
    /*  33 */ "C_HelpMenuHigh",       "C_ChatRemote",         "C_ChatLocal",          "DefaultDevice",
    /*  37 */ "UArtSettings",         "Device__1",            "Device__2",            "Device__3",
    /*  41 */ "Device__4",            "Device__5",            "Device__6",            "Device__7",
    /*  45 */ "Device__8",            "Device__9",            "Device_10",            "SwapMethod",
    /*  49 */ "ShellSwap",            "WarnDays",             "ScrollBackBufferSize", "Use24Hour",
    /*  53 */ "PauseTime",            "PauseChar",            "TagChar",              "BackEd",
    /*  57 */ "WarnMinutes",          "InformationTime",      "LogSize",              "InactivitySeconds",
    /*  61 */ "SoundOnOff",           "AutoPassword",         "Country",              "DateSep",
    /*  65 */ "TimeSep",              "DecimalSep",           "ThousandSep",          "LineSep",
    /*  69 */ "FindDrives",           "ScanDrives",           "ScrollRelease",        "MenuBack",
    /*  73 */ "StatusOnOffline",      "External__1",          "External__2",          "External__3",
    /*  77 */ "External__4",          "External__5",          "External__6",          "External__7",
    /*  81 */ "External__8",          "External__9",          "External_10",          "External_11",
    /*  85 */ "External_12",          "Sound",                "BlockInfo",            "HidePasswords",
    /*  89 */ "ConnectNoise",         "UseMouse",             "TagAdvance",           "AutoAnsi",
    /*  93 */ "StartPhone",           "AreYouSureAltX",       "AreYouSureAltH",       "OpenLogAtStart",
    /*  97 */ "QuickDial",            "StartInTop",           "UseEnhancedKeys",      "AutoSaveConfig",
    /* 101 */ "CryptAllFiles",        "OpeningScreen",        "AutoUpdateBaud",       "FlushCache",
    /* 105 */ "JumpPhoneHangup",      "AutoSaveScrollBack",   "AutoSaveTagFile",      "AutoSaveHistory",
    /* 109 */ "BigConnect",           "JumpBackToPhone",      "BackupFiles",          "ShowCtrl",
    /* 113 */ "ShowAlt",              "ShowCtrlShift",        "AfterTransferNoise",   "AutoOpenCapture",
    /* 117 */ "AutoOverwriteCap",     "DialerAbort",          "ChatWrapper",          "BeepKey",
    /* 121 */ "CtrlCodesInCapture",   "BlindSupport",         "PasswordCheck",        "AutoUntagDialer",
    /* 125 */ "ProgramInfo",          "DescriptionImport",    "CaptureKeystrokes",    "AskDeviceAtStart",
    /* 129 */ "SaveBeforeDial",       "InitString__1",        "InitString__2",        "InitString__3",
    /* 133 */ "InitString__4",        "InitString__5",        "SendAllAtStart",       "ConnectString",
    /* 137 */ "DialPrefix__1",        "DialPrefix__2",        "DialPrefix__3",        "DialPrefix__4",
    /* 141 */ "DialPrefix__5",        "DialPrefix__6",        "DialSuffix__1",        "DialSuffix__2",
    /* 145 */ "DialSuffix__3",        "ExitString",           "NoConnect__1",         "NoConnect__2",
    /* 149 */ "NoConnect__3",         "NoConnect__4",         "DtrTiming",            "HangUpString",
    /* 153 */ "Ring",                 "OkString",             "DialCancelString",     "DialTime",
    /* 157 */ "ReDialDelay",          "ReDialPause",          "AutoAnswer",           "PickItUp",
    /* 161 */ "BeforeChange",         "AfterChange",          "ModemStringDelay",     "ForceInit",
    /* 165 */ "DownloadPath__1",      "DownloadPath__2",      "DownloadPath__3",      "CurrentDownload",
    /* 169 */ "WildCards__1",         "WildCards__2",         "WildCards__3",         "WildCards__4",
    /* 173 */ "WildCards__5",         "WildCards__6",         "WildCards__7",         "WildCards__8",
    /* 177 */ "WildCards__9",         "WildCards_10",         "WildCards_11",         "WildCards_12",
    /* 181 */ "WildCards_13",         "WildCards_14",         "WildCards_15",         "WildCards_16",
    /* 185 */ "UploadPath",           "ScriptPath",           "PhonePath",            "EditorName",
    /* 189 */ "ListName",             "ProtocolPath",         "CapturePath",          "ShellPath",
    /* 193 */ "SwapFile",             "UtilityPath",          "LogFile",              "ManualPath",
    /* 197 */ "AfterDownload",        "AfterUpload",          "QWKFile__1",           "QWKFile__2",
    /* 201 */ "QWKFile__3",           "CaptureFile",          "TranslateFile",        "A_StripHigh",
    /* 205 */ "A_RemoteAbort",        "A_LocalEcho",          "A_ExpandBlanks",       "A_LinePace",
    /* 209 */ "A_CharPace",           "A_UpCrTransLate",      "A_UpLfTransLate",      "A_DwCrTransLate",
    /* 213 */ "A_DwLfTransLate",      "Z_CRC32",              "Z_Recovery",           "Z_TouchFile",
    /* 217 */ "Z_IncreaseAllow",      "Z_CheckFileDate",      "Z_AlwaysOverwrite",    "Z_Signature",
    /* 221 */ "Z_AutoUpload",         "CPSadjust",            "HangUpAfterWait",      "HangUpAfter",
    /* 225 */ "Internal__1",          "Internal__2",          "Internal__3",          "Internal__4",
    /* 229 */ "Internal__5",          "Internal__6",          "Internal__7",          "Internal__8",
    /* 233 */ "Internal__9",          "PRecs__1",             "PRecs__2",             "PRecs__3",
    /* 237 */ "PRecs__4",             "PRecs__5",             "PRecs__6",             "PRecs__7",
    /* 241 */ "PRecs__8",             "PRecs__9",             "PRecs_10",             "PRecs_11",
    /* 245 */ "PRecs_12",             "Protocol",             "AutoOn",               "Terminal",
    /* 249 */ "Term__1",              "Term__2",              "Term__3",              "Term__4",
    /* 253 */ "Term__5",              "Term__6",              "Term__7",              "Term__8",
    /* 257 */ "Term__9",              "Term_10",              "Term_11",              "Term_12",
    /* 261 */ "Term_13",              "Term_14",              "Term_15",              "Term_16",
    /* 265 */ "IsHostAnOpenSystem",   "HostInit",             "HostDownload",         "HostUp",
    /* 269 */ "ShutDownPassword",     "HostSound",            "FaxAllow",             "FaxInit",
    /* 273 */ "FaxAnswer",            "FaxInternal",          "---------------------", "FaxCommand",
    /* 277 */ "HostExternal__1",      "HostExternal__2",      "HostExternal__3",      "LastCaller",
    /* 281 */ "SettleDownTime",       "LoginTimeout",         "AutoName__1",          "AutoName__2",
    /* 285 */ "AutoName__3",          "AutoName__4",          "AutoName__5",          "AutoName__6",
    /* 289 */ "AutoName__7",          "AutoName__8",          "AutoName__9",          "AutoName_10",
    /* 293 */ "AutoName_11",          "AutoName_12",          "AutoName_13",          "AutoName_14",
    /* 297 */ "AutoName_15",          "AutoName_16",          "AutoName_17",          "AutoName_18",
    /* 301 */ "AutoName_19",          "AutoName_20",          "AutoPwd__1",           "AutoPwd__2",
    /* 305 */ "AutoPwd__3",           "AutoPwd__4",           "AutoPwd__5",           "AutoPwd__6",
    /* 309 */ "AutoPwd__7",           "AutoPwd__8",           "AutoPwd__9",           "AutoPwd_10",
    /* 313 */ "AutoPwd_11",           "AutoPwd_12",           "AutoPwd_13",           "AutoPwd_14",
    /* 317 */ "AutoPwd_15",           "AutoPwd_16",           "AutoPwd_17",           "AutoPwd_18",
    /* 321 */ "AutoPwd_19",           "AutoPwd_20",           "MiniScript__1",        "MiniScript__2",
    /* 325 */ "MiniScript__3",        "MiniScript__4",        "MiniScript__5",        "MiniScript__6",
    /* 329 */ "MiniScript__7",        "MiniScript__8",        "MiniScript__9",        "MiniScript_10",
    /* 333 */ "MiniScript_11",        "MiniScript_12",        "MiniScript_13",        "MiniScript_14",
    /* 337 */ "MiniScript_15",        "MiniScript_16",        "Location",             "PhoneNum",
    /* 341 */ "ActiveUser",           "IEMSI",                "IEMSIinfotime",        "User__1",
    /* 345 */ "User__2",              "User__3",              "User__4",              "User__5",
    /* 349 */ "User__6",              "User__7",              "User__8",              "User__9",
    /* 353 */ "User_10",              "CalculateCosts",       "CostFile__1",          "CostFile__2",
    /* 357 */ "CostFile__3",          "ShowCostsBefore",      "ShowCostsAfter",       "MaxCosts",
    /* 361 */ "Currency",             "DecimalPoint",         "PayByPeriod",          "CalcFromStart",
    /* 365 */ "MaxCostsPerDay",       "MaxCostsPerDayUsed",   "AsciiReceiveFile",     "FileList",
    /* 369 */ "HistoryFile",          "LastScript",           "Boss__1",              "Boss__2",
    /* 373 */ "Boss__3",              "Boss__4",              "Boss__5",              "Boss__6",
    /* 377 */ "Boss__7",              "Boss__8",              "EmsiProfile",          "SystemPrefix",
    /* 381 */ "ZoneMatch",            "PortalSimulation",     "MailZap",              "AskMailDevice",
    /* 385 */ "Inbound",              "Outbound",             "Nodelist__1",          "Nodelist__2",
    /* 389 */ "Nodelist__3",          "PasswordFile",         "PhoneConvert__1",      "PhoneConvert__2",
    /* 393 */ "PhoneConvert__3",      "PhoneConvert__4",      "PhoneConvert__5",      "ModemMatch__1",
    /* 397 */ "ModemMatch__2",        "ModemMatch__3",        "ModemMatch__4",        "ModemMatch__5",
    /* 401 */ "SendBBS",              "MaxRedial",            "PointEditor",          "PointImport",
    /* 405 */ "PointExport",          "AfterMail",            "PickUpMail",           "UseAKA",
    /* 409 */ "AutoRequest__1",       "AutoRequest__2",       "AutoRequest__3",       "AutoRequest__4",
    /* 413 */ "AutoRequest__5",       "AutoRequest__6",       "AutoRequest__7",       "AutoRequest__8",
    /* 417 */ "AutoRequest__9",       "AutoRequest_10",       "BBSpos",               "NegotiateStyle",
    /* 421 */ "EndPic",               "ShowConnectBaud",      "TransferSlice",        "ReservedEntry",
    /* 425 */ "AskChangePhone",       "BackgroundHigh",       "AutoAppendCap",        "SecondBackup",
    /* 429 */ "DeafSwitch",           "ChangeSort",           "InitString__6",        "InitString__7",
    /* 433 */ "InitString__8",        "InitString__9",        "InitString_10",        "SemaPhoreDirectory",
    /* 437 */ "SemaExitFile",         "Internal__10",         "HostRing",             "Currency2",
    /* 441 */ "CurrencyDiv2",         "TagGenerate",          "PadSearch",            "FaxDevice",
    /* 445 */ "ReceiveClass",         "FaxClass",             "FaxBPSrate",           "FaxECM",
    /* 449 */ "FaxInitStr",           "FaxDialPrefix",        "StationIdStr",         "FaxRingCount",
    /* 453 */ "FaxSendRetries",       "FaxDelay",             "FaxWidth",             "FaxFine",
    /* 457 */ "HeaderText",           "PageSize",             "TopMargin",            "LeftMargin",
    /* 461 */ "FaxControl",           "FaxSlowInit",          "MultiList",            "MultiFile",
    /* 465 */ "MultiCover",           "MultiTime",            "FaxPassword",          "AutoEncrypt",
    /* 469 */ "FaxFilePath",          "FaxInPath",            "FaxOutPath",           "FontFile",
    /* 473 */ "HPFontFile",           "LogoFile",             "DefCoverFile",         "UseComposer",
    /* 477 */ "FaxPhone",             "tPrinter",             "PrintDest",            "UseScaling",
    /* 481 */ "SuppressBlanks",       "AutoPrint",            "PrintHeader",          "FaxFrom",
    /* 485 */ "FaxTo",                "FaxNum",               "GMT",
};

// The number of the keyword spelled exactly `name` (case as in the table),
// or 0.
constexpr int FindKeyword(std::string_view name) {
  // The scan starts at 1 because index 0 is no keyword, and it includes kKeywordCount because the
  // array has one element more than the count. An unknown name costs 487 comparisons; for calls
  // through K that work is done by the compiler. The run-time lookup of the import uses a hash map
  // in keyword_table.cpp instead of this loop.
  for (int n = 1; n <= kKeywordCount; ++n) {
    // The whole text must agree, including case and the number of underscores. Names with a
    // one-digit index carry two underscores and those with a two-digit index one, so "Device__1"
    // gives 38 and "Device_10" gives 47, while "Device_1" gives nothing. KeywordNumber differs in
    // ignoring the case of the table: "FAXTO" finds 485 there but not here. Should a name occur
    // twice, the lower number wins, as it does in the map, where emplace keeps the first entry.
    if (kKeywordNames[n] == name) return n;
  }
  // Zero is free to mean "not found" since the numbers start at 1; KeywordNumber uses it the same
  // way. A caller has to test for it before using the result as an index: kKeywordNames[0] exists
  // and is empty, so nothing would fail, and PaddedKeyword(0) would return 21 blanks.
  return 0;
}

// FindKeyword for the layout tables: an unknown name fails to compile.
consteval int K(std::string_view name) {
  // Being consteval, K evaluates this search during compilation, and its argument must be a
  // constant such as a literal; a word read from a file cannot be passed and belongs to
  // KeywordNumber. K("GMT") simply becomes 487 in the row that uses it.
  const int number = FindKeyword(name);
  // This is never thrown while the program runs. Reaching a throw makes the evaluation no constant
  // expression, so the compiler rejects the call, and a misspelled K("Faxto") stops the build.
  // Without the check the row would silently receive 0 and belong to no keyword. It relies on
  // consteval: under constexpr the same call could be evaluated at run time and throw there.
  if (number == 0) throw "unknown keyword";
  // For an Indexed row this is the number of the first element only, and the names of the others
  // are not checked here. K("AutoName__1") gives 283, and the row's 20 elements correspond to 283
  // to 302 because those names stand side by side in the table. Names that are not adjacent, like
  // "InitString__5" (134) and "InitString__6" (431), cannot form one such run.
  return number;
}

// Keyword lookup: `upper_word` is already upper-cased by the caller; the
// result is the number of the entry that equals it as a whole text when
// upper-cased, or 0.
int KeywordNumber(std::string_view upper_word);

// The 21-character entry of keyword `number`: the keyword and blanks.
std::string PaddedKeyword(int number);

// True for the entries that name no field (275, 424, 476).
constexpr bool KeywordHasNoField(int number) {
  // ApplyImportLine asks this after it has ruled out 0 and before it calls LayoutOfKeyword, so
  // these three numbers never reach the storing loop. For 0 the answer is false, which does not
  // mean that the number has fields; the caller has to make that test itself. A line beginning
  // with the 21 dashes finds 275, gets true here and shows "Keyword error 275", while the import
  // can still end with Store. A further entry without a field needs its own comparison here, since
  // a new constant alone changes nothing.
  return number == kKeywordRuler || number == kKeywordReserved || number == kKeywordUseComposer;
}

}  // namespace cfgtool
