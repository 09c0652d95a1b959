// "din_rounded" is Nunito at every weight the screens use; every icon of the table is one glyph of its font.
#include "app/core/theme/app_fonts.h"
#include "app/shared/widgets/typography/app_icons.h"

#include <QFontInfo>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>

// QFontInfo reports the font actually matched, so a fallback to another family or weight at any of
// the four weights fails here.
TEST(RoundedFont, DinRoundedIsNunitoAtEveryWeight)
{
    ASSERT_TRUE(AppFonts::registerAll());
    for (int weight : {400, 600, 700, 900}) {
        SCOPED_TRACE(weight);
        const QFontInfo info(AppFonts::font(QStringLiteral("din_rounded"), 20, weight));
        EXPECT_EQ(info.family(), QStringLiteral("Nunito"));
        EXPECT_EQ(info.weight(), weight);
        EXPECT_EQ(info.style(), QFont::StyleNormal);
    }
}

TEST(RoundedFont, AnyCaseOfTheNameIsTheSameFamily)
{
    // The name lookup ignores case: "DIN_Rounded" resolves just as "din_rounded" does.
    EXPECT_EQ(QFontInfo(AppFonts::font(QStringLiteral("DIN_Rounded"), 20, 700)).family(), QStringLiteral("Nunito"));
}

TEST(IconTable, EveryIconIsOneGlyphOfItsFont)
{
    ASSERT_TRUE(AppFonts::registerAll());
    ASSERT_FALSE(AppIcons::all().isEmpty());
    for (const AppIcons::Entry &entry : AppIcons::all()) {
        const IconGlyph &glyph = *entry.glyph;
        SCOPED_TRACE(std::string(entry.label) + " = " + glyph.name.toStdString());
        // Laying the name out as text in the icon font shapes it, and a single glyph run means no
        // fallback font took over part of it.
        QTextLayout layout(glyph.name, AppFonts::iconFont(24, glyph.style));
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        ASSERT_EQ(runs.size(), 1);
        EXPECT_EQ(runs.first().rawFont().familyName(), AppFonts::iconFamily(glyph.style));
        // A ligature: the whole name becomes one glyph, not its letters.
        ASSERT_EQ(runs.first().glyphIndexes().size(), 1);
        // Index 0 is the font's missing-glyph slot, so a non-zero index means the font really has
        // a ligature for this name.
        EXPECT_NE(runs.first().glyphIndexes().first(), 0u);
    }
}
