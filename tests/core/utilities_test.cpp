/*
 * Checks small utilities: the title-case input formatter, the email pattern and field validators,
 * and the provider observer's debug and info log lines. The observer part builds containers with
 * an AppProviderObserver and reads LogCapture for the add, dispose and value-change messages.
 */
#include "app/core/providers/app_provider_observer.h"
#include "app/core/utils/title_case_text_input_formatter.h"
#include "app/core/utils/validators.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

TEST(TitleCaseTextInputFormatterTest, CapitalisesEachSpaceSeparatedWordAndKeepsTheSelection)
{
    struct Case {
        QString in;
        QString out;
    };
    // Only a character after a space or at the start is upper-cased, and the rest of each word is
    // lowered. Apostrophes and hyphens do not start a new word, spaces are kept as they are, and
    // accented letters change case too.
    const std::vector<Case> cases = {
        {"", ""},
        {"ada", "Ada"},
        {"aDA  lOVELACE", "Ada  Lovelace"},
        {" leading and trailing ", " Leading And Trailing "},
        {"o'NEIL mary-JANE", "O'neil Mary-jane"},
        {"élodie ÇA", "Élodie Ça"},
        {"x", "X"},
    };
    const TitleCaseTextInputFormatter formatter;
    for (const auto &c : cases) {
        // The selection 3..5 comes back unchanged even when the text is shorter than 3, as with ""
        // and "x".
        const TextEditingValue result = formatter.formatEditUpdate({}, {c.in, 3, 5});
        EXPECT_EQ(result.text, c.out) << c.in.toStdString();
        EXPECT_EQ(result.selectionBase, 3);
        EXPECT_EQ(result.selectionExtent, 5);
    }
}

TEST(ValidatorsTest, EmailPatternIsValidAndMatchesTheIntendedAddresses)
{
    ASSERT_TRUE(Validators::emailPattern().isValid()) << Validators::emailPattern().errorString().toStdString();
    // Only letters, digits, dots, hyphens and underscores are accepted before the @. Upper case is
    // accepted. The last label must be at most 4 letters. Surrounding whitespace or a trailing
    // newline fails.
    const std::vector<std::pair<QString, bool>> cases = {
        {"ada@example.com", true},
        {"a.b-c_d@mail.example.org", true},
        {"x@y.io", true},
        {"ada@example.museum", false}, // last part longer than 4
        {"ada+tag@example.com", false},
        {"ada@example", false},
        {"@example.com", false},
        {"ada@@example.com", false},
        {"Ada@Example.COM", true},
        {" ada@example.com", false},
        {"ada@example.com\n", false},
        {"ada@exa mple.com", false},
        {"adä@example.com", false},
    };
    for (const auto &[address, valid] : cases)
        EXPECT_EQ(Validators::isValidEmail(address), valid) << address.toStdString();
}

TEST(ValidatorsTest, FieldValidatorsLetEmptyFieldsPass)
{
    // An absent or empty value returns no message. Only non-empty text is checked.
    EXPECT_EQ(Validators::emailValidator(std::nullopt), std::nullopt);
    EXPECT_EQ(Validators::emailValidator(QString()), std::nullopt);
    EXPECT_EQ(Validators::emailValidator(QStringLiteral("nope")), QStringLiteral("Enter a valid email address"));
    EXPECT_EQ(Validators::emailValidator(QStringLiteral("ada@example.com")), std::nullopt);
    const QString tooShort = QStringLiteral("Password must be at least 6 characters");
    EXPECT_EQ(Validators::passwordValidator(std::nullopt), std::nullopt);
    EXPECT_EQ(Validators::passwordValidator(QString()), std::nullopt);
    EXPECT_EQ(Validators::passwordValidator(QStringLiteral("a")), tooShort);
    // Five characters is one short of the six-character minimum.
    EXPECT_EQ(Validators::passwordValidator(QStringLiteral("12345")), tooShort);
    EXPECT_EQ(Validators::passwordValidator(QStringLiteral("123456")), std::nullopt);
}

namespace {
// The provider reads this global when built, so changing it before an invalidate gives a different
// value on rebuild.
int observedValue = 1;
const Provider<int> observedProvider("observedProvider", [](Ref &) { return observedValue; });
const Provider<int> unnamedProvider("", [](Ref &) { return 7; });
std::shared_ptr<Ref> savedRef;
// Reuses the name "observedProvider" for a second provider, so its value-change line shows that
// name. It stores its Ref so the test can set a new value from outside.
const Provider<int> selfSettingProvider("observedProvider", [](Ref &ref) {
    savedRef = ref.shared_from_this();
    return 1;
});
} // namespace

TEST(AppProviderObserverTest, LogsAddUpdateAndDispose)
{
    {
        // Scoped, so the container's destruction at the closing brace produces the dispose lines
        // checked below.
        ProviderContainer container({}, {std::make_shared<AppProviderObserver>()});
        container.read(observedProvider);
        container.read(unnamedProvider);
        auto subscription = container.listen<int>(observedProvider, [](const int &) {});
        observedValue = 2;
        // The live listener makes the container rebuild at once, so the log shows a dispose
        // followed by a new add.
        container.invalidate(observedProvider); // disposed, rebuilt at once for the listener
        // Restores the global for any later use of the provider.
        observedValue = 1;
    }
    const auto entries = LogCapture::entries();
    QStringList debug;
    for (const auto &e : LogCapture::entries(LogLevel::debug))
        debug << e.message;
    EXPECT_TRUE(debug.contains(QStringLiteral("Provider Add: observedProvider"))) << LogCapture::dump().toStdString();
    EXPECT_TRUE(debug.contains(QStringLiteral("Provider Dispose: observedProvider")));
    EXPECT_TRUE(std::any_of(debug.begin(), debug.end(), [](const QString &m) {
        return m.startsWith(QStringLiteral("Provider Add: Provider<"));
    })) << "an unnamed provider is logged by its type";

    // A value change of a live provider: the five-line JSON-like text at info level.
    LogCapture::clear();
    ProviderContainer container({}, {std::make_shared<AppProviderObserver>()});
    container.read(selfSettingProvider);
    // Cleared after the read, so only the setSelf call's output is counted.
    LogCapture::clear();
    savedRef->setSelf(2);
    // Releases the global hold on the Ref, so it does not outlive the container.
    savedRef.reset();
    const auto info = LogCapture::entries(LogLevel::info);
    ASSERT_EQ(info.size(), 1);
    EXPECT_EQ(info[0].message,
              QStringLiteral("{\n  \"Provider\": \"observedProvider\",\n  \"OldValue\": \"1\",\n  \"NewValue\": \"2\"\n}"));
}
