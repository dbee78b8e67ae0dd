// The PNG chunk walk: a picture's structure checked before the decoder trusts it.
#pragma once
#include <string>
#include <vector>

namespace Engine {

// The picture decoder trusts chunk lengths and sizes: this checks the chunk structure, the
// header's size (at most 8192 a side) and that there is image data, throwing ContentError
// with a reason (shown: the file's name in it).
void CheckPng(const std::vector<unsigned char>& bytes, const std::string& shown);

}  // namespace Engine
