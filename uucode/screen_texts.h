#pragma once
// The fixed texts that V-CODE writes: banner, usage and the form of its
// failure messages. Code page 437 text.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace uucode {

// The framed title with its shadow: six lines of 39 characters.
std::array<std::string, 6> BannerLines();

inline constexpr std::array<std::string_view, 5> kUsageLines = {
    "Syntax   :  V-CODE mode inputfile",
    "Examples :  V-CODE E PLING.WAV     (Encode/create PLING.UUE)",
    "         :  V-CODE D PLING.UUE     (Decode text)",
    "",
    "UU-encoded files are used to send binary files in messages",
};

// A failure message as shown: cut to 80 characters.
std::string MessageText(std::string_view message);
// The part of `name` that fits after `message` (already cut) in a message
// cut to 80 characters, without cutting a UTF-8 character in two.
std::string_view MessageNamePart(std::string_view message, std::string_view name);
// A decoding failure: "Line " + number + ": " before the message once a
// line was read (line_number > 0).
std::string DecodeMessageText(uint64_t line_number, std::string_view message);

}  // namespace uucode
