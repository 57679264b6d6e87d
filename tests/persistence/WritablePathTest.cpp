// A host may hand over its writable directory without the final separator (an Android
// host's files directory comes so): the profile and the save still land inside it.
#include "engine/WritablePath.h"
#include "persistence/ProfileFile.h"
#include "tests/persistence/PersistenceFixture.h"

namespace {

// Hands the directory over exactly as given, as a host's own backend may.
class AsGivenBackend : public engine::HeadlessBackend {
public:
    explicit AsGivenBackend(std::string dir) : HeadlessBackend(dir), given_(std::move(dir)) {}
    std::string writablePath() override { return given_; }

private:
    std::string given_;
};

class WritablePath : public PersistenceTest {
protected:
    // The fixture's directory as a host hands it over.
    void useDirectoryAs(const std::string& given)
    {
        host_ = std::make_unique<AsGivenBackend>(given);
        engine::Director::getInstance().setBackend(host_.get());
    }

    void TearDown() override
    {
        removeBeside();
        PersistenceTest::TearDown();
    }

    std::string bare() const { return dir_.substr(0, dir_.size() - 1); }
    // A profile written beside the directory would outlive it.
    bool removeBeside() const { return std::remove((bare() + kProfileFileName).c_str()) == 0; }

    std::unique_ptr<AsGivenBackend> host_;
};

TEST_F(WritablePath, FilesLandInsideTheDirectoryWithOrWithoutItsSeparator)
{
    for (const std::string& given : {bare(), dir_, bare() + "//"}) {
        SCOPED_TRACE(given);
        useDirectoryAs(given);
        EXPECT_EQ(engine::getWritablePath().back(), '/');
        setDefaultConfig();
        ASSERT_TRUE(saveConfig());
        EXPECT_TRUE(exists(kProfileFileName));
        EXPECT_FALSE(removeBeside()) << "the profile went beside the directory";
        ::unlink(path(kProfileFileName).c_str());
    }
}

TEST_F(WritablePath, NoDirectoryStaysNone)
{
    useDirectoryAs("");
    EXPECT_EQ(engine::getWritablePath(), "");
    // Without a directory nothing is written wherever the process happens to run.
    EXPECT_FALSE(saveConfig());
}

}  // namespace
