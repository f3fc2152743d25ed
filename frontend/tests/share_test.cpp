// How the desktop's share notices show where a file is.
#include "frontend/share.h"

#include <gtest/gtest.h>

namespace frontend {
namespace {

TEST(DesktopShare, NoticesWriteTheHomeFolderAsATilde) {
  // Each row is the text, the home folder and the result. The folder is replaced wherever a path
  // begins with it as whole names, so "/home/anna" and "/srv/home/ann" stay.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"/home/ann/.cache/escape-pack/shared img.png", "/home/ann",
       "~/.cache/escape-pack/shared img.png"},
      {"/home/ann/.cache/x", "/home/ann/", "~/.cache/x"},
      {"cannot write /home/ann/c/f: Is a directory", "/home/ann", "cannot write ~/c/f: Is a directory"},
      {"/home/ann", "/home/ann", "~"},
      {"/home/ann/a and /home/ann/b", "/home/ann", "~/a and ~/b"},
      {"/home/anna/.cache/x", "/home/ann", "/home/anna/.cache/x"},  // someone else's folder
      {"/tmp/escape-pack-1000/x", "/home/ann", "/tmp/escape-pack-1000/x"},
      {"/srv/home/ann/x", "/home/ann", "/srv/home/ann/x"},
      {"/home/ann/x", "", "/home/ann/x"},  // no home known
      {"/x", "/", "/x"},
  };
  // With "/" as home nothing changes, or "/x" would turn into "~x" or "~/x"; a slash at the end of
  // home makes no difference.
  for (auto [text, home, want] : cases) EXPECT_EQ(homeShortened(text, home), want) << text << " / " << home;
}

}  // namespace
}  // namespace frontend
