#pragma once

#include <string>
#include <string_view>

// How the texts that controls show are said to someone who does not see
// them. Captions are code page 932; what is said is UTF-8.

// A caption as it is said: without the spaces and line breaks at its ends,
// and with each run of line breaks inside it said as a pause, an ideographic
// full stop, where the line before does not already end in one. A caption of
// nothing but spaces says nothing.
std::string SpokenText(std::string_view caption);

// What a new caption brings to someone who heard the old one: the part that
// follows the old caption when the new one goes on from it (a text added
// below), else the whole new caption.
std::string_view NewPart(std::string_view before, std::string_view after);
