/*
 * Tests Device::MappedFile on real files in a temporary folder: the bytes it holds, what a move
 * leaves behind, and the error for a path that cannot be mapped.
 */
#include "device/window/MappedFile.h"

#include "core/InvalidOperationError.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

int openDescriptors()
{
    // The directory iterator's own descriptor is counted too, but equally in each call, so two
    // counts can still be compared.
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++count;
    }
    return count;
}

class MappedFileTest : public testing::Test
{
protected:
    std::string write(const std::string& name, const std::string& contents) const
    {
        const std::string path = (folder_.path() / name).string();
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }

    TestSupport::TempFolder folder_{"mapped-file-test"};
};

TEST_F(MappedFileTest, HoldsTheBytesWithoutHoldingADescriptorAndMovesThem)
{
    // The length is given because the text has a NUL inside: 5 letters, the NUL and 8 more
    // characters make 14. Without it the string would end after "fonts".
    const std::string contents("fonts\0and more", 14);
    const std::string path = write("face.ttf", contents);
    const int before = openDescriptors();
    Device::MappedFile file(path);
    EXPECT_EQ(openDescriptors(), before);
    ASSERT_EQ(file.size(), contents.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data()), file.size()), contents);

    Device::MappedFile moved(std::move(file));
    // The moved-from object must report itself empty, as the bytes now belong to the other one.
    EXPECT_TRUE(file.empty());
    EXPECT_EQ(moved.size(), contents.size());
    // Still readable after the file is gone: the mapping holds the bytes, not the name.
    fs::remove(path);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(moved.data()), moved.size()), contents);
}

TEST_F(MappedFileTest, WhatCannotBeMappedIsAnErrorNamingTheFileAndWhy)
{
    const struct
    {
        std::string path;
        const char* why;
    } cases[] = {
        {(folder_.path() / "missing.ttf").string(), "No such file or directory"},
        {write("empty.ttf", ""), "it is empty"},
        {folder_.path().string(), "it is not a file"},
    };
    for (const auto& [path, why] : cases) {
        try {
            Device::MappedFile file(path);
            // Reached only when the constructor did not throw, which would otherwise let the case
            // pass unnoticed.
            ADD_FAILURE() << path << " was mapped";
        } catch (const Platform::InvalidOperationError& error) {
            EXPECT_EQ(std::string(error.what()), "cannot map " + path + ": " + why);
        }
    }
}

} // namespace
