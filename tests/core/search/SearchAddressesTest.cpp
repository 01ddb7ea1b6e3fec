/*
 * Tests how search addresses are built: keyword encoding, YouTube and Yahoo result pages, browse
 * choices, the start-up panel's latest lists and the Yahoo host read from the ini file.
 */
#include "core/search/SearchAddresses.h"

#include "core/app/IniFile.h"

#include "support/TempEnvironment.h"

#include <gtest/gtest.h>

TEST(SearchAddresses, EncodeKeyword)
{
    // A space becomes +, and + ( ) [ ] & are percent-encoded. # % ? = / " ' are left as they are,
    // and other characters go out as UTF-8 bytes.
    const std::pair<QString, QString> cases[] = {
        {"a b&c", "a+b%26c"},
        {"+()[]&", "%2B%28%29%5B%5D%26"},
        {"#%?=/\"'", "#%?=/\"'"},
        {"ü €", "%C3%BC+%E2%82%AC"},
        {"", ""},
    };
    for (const auto& [keyword, encoded] : cases)
        EXPECT_EQ(EncodeKeyword(keyword), encoded) << keyword.toStdString();
}

TEST(SearchAddresses, KeywordSearchPages)
{
    // The keyword is used as given, with no further encoding, and false gives safe_search=off.
    EXPECT_EQ(YouTubeSearchAddress("h", "k%2", 12, false), "http://h/results?search_query=k%2&page=12&safe_search=off");
    // Page 3 gives b = (3 - 1) * 20 + 1 = 41, and false gives vm=p.
    EXPECT_EQ(YahooSearchAddress("y", "k", 3, false),
              "http://y/search/video?p=k&ei=utf-8&fr=sfp&vf=avi&vf=mpeg&vf=qt&vf=msmedia&vf=realmedia&tnr=20&b=41&vm=p");
}

TEST(SearchAddresses, BrowseChoices)
{
    // One category gives a single address; "All" expands to 15 addresses, with c running from 2 to
    // 19.
    EXPECT_EQ(BrowseAddressesForChoice("h", "Music", "Most Viewed", "This Week"),
              QStringList{"http://h/browse?s=mp&t=w&c=10&cr=US"});
    const QStringList all = BrowseAddressesForChoice("h", "All", "Top Rated", "All Time");
    ASSERT_EQ(all.size(), 15);
    EXPECT_EQ(all.first(), "http://h/browse?s=tr&t=a&c=2&cr=US");
    EXPECT_EQ(all.last(), "http://h/browse?s=tr&t=a&c=19&cr=US");
    // A later page is the same address with &p= appended.
    EXPECT_EQ(BrowsePageAddress(all.first(), 2), "http://h/browse?s=tr&t=a&c=2&cr=US&p=2");
}

TEST(SearchAddresses, LatestListsOfTheStartUpPanel)
{
    // Seven lists in a fixed order, with the argument 4 giving c=1.
    const QStringList lists = LatestListAddresses("h", 4);
    EXPECT_EQ(lists, QStringList({"http://h/browse?s=rf&t=Today&c=1&cr=US", "http://h/browse?s=bzb&t=Today&c=1&cr=US",
                                  "http://h/browse?s=md&t=Today&c=1&cr=US", "http://h/browse?s=mp&t=Today&c=1&cr=US",
                                  "http://h/browse?s=mf&t=Today&c=1&cr=US", "http://h/browse?s=pop&t=Today&c=1&cr=US",
                                  "http://h/browse?s=mr&t=Today&c=1&cr=US"}));
    // Both 15 and -1 leave the c value empty.
    EXPECT_EQ(LatestListAddresses("h", 15).first(), "http://h/browse?s=rf&t=Today&c=&cr=US");
    EXPECT_EQ(LatestListAddresses("h", -1).first(), "http://h/browse?s=rf&t=Today&c=&cr=US");
}

TEST(SearchAddresses, YahooSearchHostIsASetting)
{
    // A fresh environment starts with no setting, so the built-in host is used until
    // Hosts/YahooVideoSearch is written; the next call then picks up the new value.
    TempEnvironment env;
    EXPECT_EQ(YahooVideoSearchHost(), "video.search.yahoo.com");
    ASSERT_TRUE(AppIniFile().WriteString("Hosts", "YahooVideoSearch", "search.example"));
    EXPECT_EQ(YahooVideoSearchHost(), "search.example");
}
