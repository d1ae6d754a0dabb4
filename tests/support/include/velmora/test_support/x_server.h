// A private X server (Xvfb) for the tests and benchmarks that need a display
// of their own, and finding the tools they drive it with.
#pragma once

#include <string>

namespace velmora::test_support {

// Xvfb on a free display number, 1280x1024 (or the screen asked for) at 24
// bits, until destroyed.
class XServer {
 public:
  XServer() : XServer(1280, 1024) {}
  XServer(int width, int height);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // Empty when the server is running; otherwise why not.
  const std::string& failure() const { return failure_; }
  const std::string& display() const { return display_; }  // ":N"

 private:
  int pid_ = -1;
  std::string display_;
  std::string failure_;
};

// The full path of a tool on PATH, or empty.
std::string find_tool(const std::string& name);

}  // namespace velmora::test_support
