#pragma once
// The pages of a loaded library's code that the process holds resident. A
// library's code is mapped from its file, so its pages can be dropped from
// the process at any time and come back from the kernel's page cache when
// they run again: the code is unchanged, only what the process holds
// resident shrinks.
//
// The OpenGL drivers build their shaders with LLVM (Mesa's software
// renderer builds every shader so, through libLLVM). Its code runs only
// while a shader is built, yet what its loading and the first shaders
// touched stays resident: some 45 MB for a view that shows a movie, the
// largest part of the program's memory while the movie plays.
#include <cstddef>
#include <string_view>

namespace LibraryCodePages {

// The file name the OpenGL drivers' shader compiler begins with.
inline constexpr std::string_view shaderCompiler = "libLLVM";

// Drops the resident pages of the code of every loaded library whose file
// name (without its folder) begins with `fileNamePrefix`, and returns the
// bytes of code they were dropped from (0 when no such library is loaded).
// A library whose code is patched at loading (text relocations) is left
// alone: its pages are no longer copies of its file. Any thread may call it,
// also while the library's code runs elsewhere.
size_t release(std::string_view fileNamePrefix);

}
