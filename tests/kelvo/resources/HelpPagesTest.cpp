// Every help context a window resource names has its page among the help files, and the
// pages hold together: each has its title, and every link leads to a page (and a section)
// that is there. It keeps holding as windows are added: it reads the resources, not a list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "kelvo/resources/Resources.h"
#include "platform/ui/Help.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;

fs::path helpFolder() { return resources::filesDirectory() / "help"; }

std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(HelpPages, everyHelpContextOfAWindowResourceHasItsPageWithATitle) {
  std::set<std::string> contexts;
  for (const ui::WindowResource* r : resources::all())
    if (!r->help.empty()) contexts.insert(r->help);
  ASSERT_FALSE(contexts.empty()) << "the windows name help contexts";
  for (const std::string& context : contexts) {
    const fs::path page = helpFolder() / ui::helpPageFile(context);
    ASSERT_TRUE(fs::is_regular_file(page)) << context << ": no page " << page;
    const std::string html = slurp(page);
    EXPECT_TRUE(std::regex_search(html, std::regex("<title>[^<]+</title>"))) << page;
    EXPECT_NE(html.find("<h1>"), std::string::npos) << page;
    EXPECT_NE(html.find("lang=\"es\""), std::string::npos) << page;
  }
}

TEST(HelpPages, theQueryFramesHelpMenuHasItsContentsSearchAndHowToUsePages) {
  for (std::string_view f : { ui::kHelpContentsFile, ui::kHelpSearchFile, ui::kHelpOnHelpFile })
    EXPECT_TRUE(fs::is_regular_file(helpFolder() / std::string(f))) << f;
}

TEST(HelpPages, everyLinkLeadsToAPageAndSectionThatIsThere) {
  const std::regex link(R"re(href="([^"#]*)(#([^"]*))?")re");
  std::size_t pages = 0;
  for (const auto& entry : fs::directory_iterator(helpFolder())) {
    if (entry.path().extension() != ".html") continue;
    ++pages;
    const std::string html = slurp(entry.path());
    for (std::sregex_iterator m(html.begin(), html.end(), link), end; m != end; ++m) {
      const std::string file = (*m)[1].str().empty() ? entry.path().filename().string() : (*m)[1].str();
      const fs::path target = helpFolder() / file;
      ASSERT_TRUE(fs::is_regular_file(target)) << entry.path().filename() << " links to " << file;
      if ((*m)[3].matched)
        EXPECT_NE(slurp(target).find("name=\"" + (*m)[3].str() + "\""), std::string::npos)
            << entry.path().filename() << " links to " << file << "#" << (*m)[3];
    }
  }
  EXPECT_GT(pages, 3u);
}

TEST(HelpPages, aContextNamesItsPageFileWithoutCaseOrPunctuation) {
  EXPECT_EQ(ui::helpPageFile("imp0803a"), "imp0803a.html");
  EXPECT_EQ(ui::helpPageFile("Tne:WinCla"), "tne_wincla.html");
  EXPECT_EQ(ui::helpPageFile("../x"), "___x.html") << "never a path out of the folder";
}

}  // namespace
}  // namespace kelvo
