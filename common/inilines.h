#pragma once
// Helpers for single NAME=value lines and for sectioned text ("[NAME]" header
// lines, each followed by its lines up to the next line starting with "[").
#include "common/stringhelpers.h"
#include <cstdint>
#include <string>
#include <vector>

class TStream;

// The key of a line: the text before its first "=", or the whole line.
std::string ccIniFirstString(const std::string& line);
// The value of a line: the text after its first "=", or "".
std::string ccIniLastString(const std::string& line);

// The value of the first line of the file whose key equals key, ignoring case;
// "" when none matches or the file cannot be opened for reading and writing.
std::string ccReadIniLine(const std::string& file, const std::string& key);

// Copies source to destination with every line whose key equals key (ignoring
// case) replaced by KEY=value, CR LF after every line. The destination is
// replaced atomically. Returns 0 without touching the destination when the
// source cannot be opened for reading and writing, 0 when the destination
// could not be written, else 1.
int ccWriteIniLine(const std::string& source, const std::string& destination, const std::string& key,
                   const std::string& value);

// Write KEY=number and KEY=value through the stream's line writer; return 0.
int ccWriteIniNumber(TStream& stream, const std::string& key, int32_t number);
int ccWriteIniString(TStream& stream, const std::string& key, const std::string& value);

// Fatal ("[" + name + "] header hot found") unless the line, upper-cased,
// equals "[" + name + "]". Returns 0.
int ccTestSectionHeader(const std::string& name, const std::string& line);

// The lines from index up to the next header line or the end; index is left there.
std::vector<std::string> ccLoadSectionArrayFromArray(const std::vector<std::string>& lines, int& index);
// The line at index, or "" at or past the end; index moves on by one either way.
std::string ccLoadSectionStringFromArray(const std::vector<std::string>& lines, int& index);
// The lines of one section read from the stream; the line that ended it is
// handed back in line.
std::vector<std::string> ccLoadSectionArrayFromFile(TStream& stream, std::string& line);
// Reads one line and returns it, then reads the next one into line.
std::string ccLoadSectionStringFromFile(TStream& stream, std::string& line);

// The lines of a file's bytes: a line ends at LF or at the end, every CR dropped.
std::vector<std::string> ccIniByteLines(const std::vector<uint8_t>& bytes);

