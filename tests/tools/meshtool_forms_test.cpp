// The demo's models as meshtool builds them, written by the .x writer in every form: each binary
// and compressed file reads back to the tree of its text twin.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/json.h"
#include "platform/gfx/xfile/xfile_tree_text.h"
#include "platform/gfx/xfile/xfile_writer.h"
#include "tools/meshtool/model_writer.h"

namespace rothmel::gfx::xfile {
namespace {

// A parse error is recorded as a test failure but does not stop the function, so WriteModel still
// runs on whatever value was left.
std::string ModelText(const std::filesystem::path& source)
{
    std::ifstream in(source, std::ios::binary);
    const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    picojson::value value;
    EXPECT_EQ(ParseJsonText(source.string(), json, value), "");
    return meshtool::WriteModel(value);
}

TEST(meshtool_forms, EveryDemoModelReadsBackFromEveryForm)
{
    // Both non-text forms, each with the option's second member off and on.
    const write_options_t forms[] = {{file_form::binary, false},
                                     {file_form::binary, true},
                                     {file_form::compressed, false},
                                     {file_form::compressed, true}};
    int models = 0;
    const std::filesystem::path sources = std::filesystem::path(ROTHMEL_SOURCE_DIR) / "demo/models";
    for (const auto& entry : std::filesystem::directory_iterator(sources)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        ++models;
        const std::string name = entry.path().filename().string();
        document_t text;
        std::string error;
        // The tree parsed from the text form is the reference for all four forms. Without it there
        // is nothing to compare, so a failure ends the test.
        ASSERT_TRUE(ParseDocument(ModelText(entry.path()), StandardTemplates(), name, text, error)) << error;
        for (const write_options_t& form : forms) {
            std::string file;
            ASSERT_TRUE(WriteDocument(text, form, file, error)) << name << ": " << error;
            document_t again;
            ASSERT_TRUE(ParseDocument(file, StandardTemplates(), name, again, error)) << error;
            // The trees are compared through their dumps, so a mismatch prints readably. The first
            // 16 bytes of an .x file are its header, which names the format and thus tells which
            // form failed.
            EXPECT_EQ(Dump(again), Dump(text)) << name << " as " << file.substr(0, 16);
        }
    }
    // With no model in the folder the loop would compare nothing and the test would pass; this
    // makes that a failure.
    EXPECT_GT(models, 0);
}

} // namespace
} // namespace rothmel::gfx::xfile
