#include <gtest/gtest.h>

#include "share/buildtext.h"

TEST(BuildText, DefaultTextIsExactly3649Characters) {
    calc::MyHomePageState s;
    const std::string text = share::buildText(s);
    EXPECT_EQ(text.size(), 3649u);
    EXPECT_EQ(text.rfind("{\"character\":\"ganyu\",\"level\":80,\"normalatklv\":8,", 0), 0u);
    const std::string tail = "\"manualERpercentOn\":false,\"manualERpercent\":0}";
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_EQ(text.find(' '), std::string::npos);
    EXPECT_EQ(text, share::buildText(s));  // byte for byte stable
}

TEST(BuildText, NumbersKeepTheirKind) {
    calc::MyHomePageState s;
    s.stat1atkpercent = 5.8;  // switch off: the value is still written
    s.stat2CDpercent = 5.0;
    s.stat1EM = 5;
    s.weapon = "bow";
    const std::string text = share::buildText(s);
    EXPECT_NE(text.find("\"stat1atkpercentOn\":false,\"stat1atkpercent\":5.8,"), std::string::npos);
    EXPECT_NE(text.find("\"stat2CDpercent\":5.0,"), std::string::npos);
    EXPECT_NE(text.find("\"stat1EM\":5,"), std::string::npos);
    EXPECT_NE(text.find("\"weapon\":\"bow\","), std::string::npos);
}
