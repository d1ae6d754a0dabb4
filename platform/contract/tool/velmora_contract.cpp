// Writes and checks the documents that come from the contract's tables:
//   velmora_contract check SOURCE_DIR     every difference, status 1 when any
//   velmora_contract update SOURCE_DIR    rewrites the blocks of README.md,
//                                         docs/velmora.7 and the launcher
//   velmora_contract man-page PROGRAM FILE  a program's own manual page
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "velmora/contract/documents.h"

namespace fs = std::filesystem;
using velmora::contract::Format;

namespace {

// The path is relative to the source directory and also names the document in messages.
struct Document {
  const char* path;  // in the source tree
  Format format;
};

constexpr Document documents[] = {
    {"README.md", Format::markdown},
    {"docs/velmora.7", Format::man},
    {"velmora", Format::bash},
};

std::string read_file(const fs::path& path) {
  // Binary mode keeps the bytes as they are, so comparing and rewriting don't touch line endings.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_file(const fs::path& path, const std::string& text) {
  // Written beside and renamed, so the launcher is never seen half-written.
  const fs::path scratch = path.string() + ".contract-new";
  {
    std::ofstream out(scratch, std::ios::binary);
    out << text;
    // Flushing brings a failed write to light before the rename, while the old file is still
    // whole. The block around the stream then closes it, so the file is complete and shut when it
    // is moved.
    if (!out.flush()) throw std::runtime_error("cannot write " + scratch.string());
  }
  // A new file gets default permissions; without this step the launcher would lose its executable
  // bit. It needs the old file to exist, which holds because update() has just read it.
  fs::permissions(scratch, fs::status(path).permissions());
  // The scratch file lies in the same directory, so this is a rename within one file system and
  // not a copy.
  fs::rename(scratch, path);
}

// The build's VELMORA_* options (option(VELMORA_...) in any CMake file): the
// documents may name them beside the settings.
std::set<std::string> build_options(const fs::path& root) {
  constexpr std::string_view call = "option(VELMORA_";
  // Skips "option(" but keeps the prefix in the name. For a match at 100 the name starts at 107,
  // and the scan for its end starts at 115, behind VELMORA_.
  constexpr std::size_t name_at = std::string_view("option(").size();
  std::set<std::string> names;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = it->path().filename().string();
    if (it->is_directory() && (name == "build" || name.starts_with("."))) {
      // Keeps the walk out of build trees and hidden directories such as .git. It has to be called
      // before the iterator moves on, since that step is what enters the directory.
      it.disable_recursion_pending();
      continue;
    }
    if (name != "CMakeLists.txt" && !name.ends_with(".cmake")) continue;
    const std::string text = read_file(it->path());
    // This is a plain text search: an option named in a CMake comment counts as well, and one with
    // a blank after the bracket doesn't. The set drops duplicates.
    for (std::size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + 1)) {
      std::size_t end = at + call.size();
      while (end < text.size() && ((text[end] >= 'A' && text[end] <= 'Z') || (text[end] >= '0' && text[end] <= '9') ||
                                   text[end] == '_')) {
        ++end;
      }
      names.insert(text.substr(at + name_at, end - at - name_at));
    }
  }
  return names;
}

// Goes through all the documents before it returns, so one run reports every difference and not
// just the first.
int check(const fs::path& root) {
  const std::set<std::string> options = build_options(root);
  int problems = 0;
  for (const Document& document : documents) {
    for (const std::string& problem :
         velmora::contract::check_document(read_file(root / document.path), document.format, document.path, options)) {
      std::cerr << problem << "\n";
      ++problems;
    }
  }
  if (problems > 0) {
    std::cerr << "velmora_contract: " << problems << " differences from the tables in platform/contract; "
              << "cmake --build build/release --target contract_documents rewrites the blocks\n";
    return 1;
  }
  return 0;
}

int update(const fs::path& root) {
  for (const Document& document : documents) {
    const fs::path path = root / document.path;
    const std::string text = read_file(path);
    const std::string updated = velmora::contract::update_document(text, document.format);
    // An unchanged document isn't written, which leaves its modification time alone. The documents
    // are handled one by one, so an error in a later one leaves the earlier ones rewritten.
    if (updated != text) {
      write_file(path, updated);
      std::cout << "velmora_contract: rewrote " << document.path << "\n";
    }
  }
  return 0;
}

}  // namespace

// Status 0 means done, 1 differences or a failure, 2 a wrong call. The helpers throw on files they
// can't read or write, and the handler below turns that into a message and status 1.
int main(int argc, char** argv) {
  try {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "check" && argc == 3) return check(argv[2]);
    if (command == "update" && argc == 3) return update(argv[2]);
    if (command == "man-page" && argc == 4) {
      std::ofstream out(argv[3], std::ios::binary);
      out << velmora::contract::program_man_page(argv[2]);
      // A file that couldn't be opened leaves the stream failed, so this one test covers opening
      // and writing.
      return out.flush() ? 0 : 1;
    }
    std::cerr << "usage: velmora_contract check|update SOURCE_DIR, or man-page PROGRAM FILE\n";
    return 2;
  } catch (const std::exception& error) {
    std::cerr << "velmora_contract: " << error.what() << "\n";
    return 1;
  }
}
