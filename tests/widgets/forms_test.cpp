/*
 * Tests the kit's form controls (text fields, labelled fields, a switch and a social sign-in
 * button) by driving them the way a user or an assistive tool would: with mouse clicks, key
 * events, and calls through Qt's accessibility interfaces. Most tests build fields in a
 * FormFixture and then read back what each field exposes. That means its controller's text, its
 * editor's echo mode and focus, its outline and decoration, and its error text. Two helpers make a
 * required-field validator and reach a one-line field's QLineEdit. Tests that switch global
 * settings, such as instant motion or the exit close hook, restore them before they end.
 */
#include "app/core/theme/app_colors.h"
#include "app/core/theme/app_motion.h"
#include "app/shared/widgets/style/app_style.h"
#include "app/core/utils/title_case_text_input_formatter.h"
#include "app/shared/widgets/forms/app_form.h"
#include "app/shared/widgets/forms/app_labeled_field.h"
#include "app/shared/widgets/forms/app_switch.h"
#include "app/shared/widgets/forms/app_text_field.h"
#include "app/shared/widgets/forms/social_auth_button.h"
#include "app/shared/widgets/forms/text_editing_controller.h"
#include "app/shared/widgets/game/game_rule_item.h"
#include "app/shared/widgets/layout/scaled_box.h"
#include "app/shared/widgets/onboarding/institution_badge.h"
#include "app/shared/widgets/typography/app_text.h"
#include "tests/support/accessible_tree_check.h"
#include "tests/support/widget_test_helpers.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVariantAnimation>

#include <gtest/gtest.h>

namespace {
// A window with the light theme installed, holding an AppForm that fills its 500-by-600 area;
// add() puts each new field into the form's box after the earlier ones.
struct FormFixture {
    QWidget window;
    AppForm *form;
    explicit FormFixture()
    {
        AppStyle::install(&window, AppTheme::lightTheme());
        form = new AppForm(&window);
        form->setGeometry(0, 0, 500, 600);
        window.resize(500, 600);
    }
    // The config is moved into the field, and the field is handed to the form's box layout, which
    // places it in the form.
    AppTextField *add(AppTextField::Config c)
    {
        auto *f = new AppTextField(std::move(c));
        form->box()->addWidget(f);
        return f;
    }
    // Shows and activates the window, so clicks and key events reach the fields.
    void show() { activateForTest(&window); }
};

// Returns a validator that gives the message when the text is empty or only whitespace, and
// nullopt otherwise: "  " fails, "a" passes.
AppTextField::Validator required(const QString &message)
{
    return [message](const QString &text) -> std::optional<QString> {
        return text.trimmed().isEmpty() ? std::optional<QString>(message) : std::nullopt;
    };
}

// Null when the field's editor is not a QLineEdit, as for a multi-line field.
QLineEdit *lineOf(AppTextField *f) { return qobject_cast<QLineEdit *>(f->editor()); }
} // namespace

TEST(AppTextField, ObscureToggleCycleAndNoEyeWithoutObscure)
{
    FormFixture fx;
    auto *password = fx.add({.hint = QStringLiteral("Password"), .obscureText = true});
    auto *plain = fx.add({.hint = QStringLiteral("Name")});
    fx.show();
    ASSERT_TRUE(password->hasObscureToggle());
    EXPECT_EQ(lineOf(password)->echoMode(), QLineEdit::Password);
    lineOf(password)->setText(QStringLiteral("4817"));
    EXPECT_EQ(lineOf(password)->displayText(), QString(4, QChar(0x2022))) << "masked with bullets";
    EXPECT_EQ(password->currentDecoration().suffixIcon, QStringLiteral("visibility_off"));
    // A mouse click on the eye toggle unmasks the text; the second change uses activate(), showing
    // that the toggle also works without a click.
    clickInWindow(&fx.window, password->obscureToggle()->mapTo(&fx.window, password->obscureToggle()->rect().center()));
    EXPECT_FALSE(password->isObscured());
    EXPECT_EQ(lineOf(password)->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(password->currentDecoration().suffixIcon, QStringLiteral("visibility"));
    password->obscureToggle()->activate();
    EXPECT_TRUE(password->isObscured());
    EXPECT_EQ(lineOf(password)->echoMode(), QLineEdit::Password);

    EXPECT_FALSE(plain->hasObscureToggle());
    EXPECT_EQ(lineOf(plain)->echoMode(), QLineEdit::Normal);
    // Toggling a field built without obscureText changes nothing, and its echo mode stays Normal.
    plain->toggleObscured();
    EXPECT_EQ(lineOf(plain)->echoMode(), QLineEdit::Normal);
}

TEST(AppTextField, DisabledFieldCannotTakeFocusAndLooksFaint)
{
    FormFixture fx;
    auto *before = fx.add({.hint = QStringLiteral("First")});
    auto *disabled = fx.add({.hint = QStringLiteral("Locked"), .enabled = false});
    auto *after = fx.add({.hint = QStringLiteral("Last")});
    fx.show();
    // A click on the disabled field leaves its editor without focus.
    clickInWindow(&fx.window, disabled->mapTo(&fx.window, disabled->rect().center()));
    EXPECT_FALSE(disabled->editorHasFocus());
    before->editor()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(after->editorHasFocus()); // Tab skips the disabled field
    const AppTheme t = AppTheme::lightTheme();
    // The disabled look is a 1-pixel outline at 20% of the theme's disabled colour over a 5% fill,
    // and the text drawn in the disabled colour itself.
    const InputOutline o = disabled->currentOutline();
    EXPECT_EQ(o.width, 1);
    EXPECT_EQ(o.color, AppColors::withOpacity(t.disabledColor, 0.2));
    EXPECT_EQ(disabled->currentDecoration().fill, AppColors::withOpacity(t.disabledColor, 0.05));
    EXPECT_EQ(disabled->editor()->palette().color(QPalette::Disabled, QPalette::Text), t.disabledColor);
}

TEST(AppTextField, ValidationOutlinesAndMessages)
{
    FormFixture fx;
    auto *name = fx.add({.hint = QStringLiteral("Name"), .validator = required(QStringLiteral("Enter your name"))});
    auto *mail = fx.add({.hint = QStringLiteral("E-mail"), .validator = required(QStringLiteral("Enter your e-mail"))});
    auto *ok = fx.add({.hint = QStringLiteral("Other"), .validator = required(QStringLiteral("x"))});
    ok->controller()->setText(QStringLiteral("filled"));
    fx.show();
    if (QApplication::focusWidget())
        QApplication::focusWidget()->clearFocus(); // the window gives its first field focus when shown
    const AppTheme t = AppTheme::lightTheme();
    // Before any validation, the outline is 1 pixel in the divider colour.
    EXPECT_EQ(name->currentOutline(), (InputOutline{1, t.dividerColor}));
    EXPECT_FALSE(fx.form->validate());
    EXPECT_EQ(fx.form->invalidFields(), (QList<AppTextField *>{name, mail})); // every invalid field is reported
    EXPECT_EQ(name->errorText(), QStringLiteral("Enter your name"));
    // After a failed check, the outline takes the error colour; focus widens it to 2 pixels but
    // keeps the colour, while a valid field's focused outline uses the primary colour.
    EXPECT_EQ(name->currentOutline(), (InputOutline{1, t.colorScheme.error}));
    EXPECT_TRUE(name->findChild<AppText *>()->isVisible());
    name->editor()->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(name->currentOutline(), (InputOutline{2, t.colorScheme.error}));
    mail->editor()->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(mail->currentOutline(), (InputOutline{2, t.colorScheme.error}));
    ok->editor()->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(ok->currentOutline(), (InputOutline{2, t.primaryColor}));
    // The message stands under the field.
    EXPECT_GT(name->sizeHint().height(), ok->sizeHint().height());
    // Setting the controller's text and validating again clears the message.
    name->controller()->setText(QStringLiteral("Ada"));
    EXPECT_TRUE(name->validate());
    EXPECT_EQ(name->errorText(), std::nullopt);
}

TEST(AppTextField, OnInteractionValidatesOnlyAfterTheFirstEdit)
{
    FormFixture fx;
    auto *field = fx.add({.validator = required(QStringLiteral("Required")),
                          .autovalidateMode = AppTextField::AutovalidateMode::onUserInteraction});
    fx.show();
    EXPECT_EQ(field->errorText(), std::nullopt);
    field->controller()->setText(QString()); // a change by the screen is no user edit
    EXPECT_EQ(field->errorText(), std::nullopt);
    field->editor()->setFocus();
    // Typing one character is a user edit but leaves the field filled, so there is no message yet;
    // deleting it empties the field and the message appears.
    QTest::keyClicks(field->editor(), QStringLiteral("a"));
    EXPECT_EQ(field->errorText(), std::nullopt);
    QTest::keyClick(field->editor(), Qt::Key_Backspace);
    EXPECT_EQ(field->errorText(), QStringLiteral("Required"));
}

TEST(AppTextField, FormattersFilterTypedText)
{
    FormFixture fx;
    TextEditingController pin, name;
    auto *pinField = fx.add({.controller = &pin,
                             .inputFormatters = {TextInputFormatters::digitsOnly(), TextInputFormatters::lengthLimit(4)}});
    auto *nameField = fx.add({.controller = &name,
                              .inputFormatters = {TextInputFormatters::of(TitleCaseTextInputFormatter())}});
    fx.show();
    pinField->editor()->setFocus();
    QTest::keyClicks(pinField->editor(), QStringLiteral("1a2b34567"));
    EXPECT_EQ(pin.text(), QStringLiteral("1234"));
    EXPECT_EQ(lineOf(pinField)->text(), QStringLiteral("1234"));
    nameField->editor()->setFocus();
    QTest::keyClicks(nameField->editor(), QStringLiteral("ada lovelace"));
    EXPECT_EQ(name.text(), QStringLiteral("Ada Lovelace"));
    // The screen's controller reaches the field.
    name.setText(QStringLiteral("Grace"));
    EXPECT_EQ(lineOf(nameField)->text(), QStringLiteral("Grace"));
}

// Text an assistive tool sets through the accessibility interface counts as typed: it passes the field's
// formatters, reaches its controller and is validated as the user's own edit.
TEST(AppTextField, TextSetThroughTheAccessibilityInterfaceCountsAsTyped)
{
    // Two ways an assistive tool can set text: the Value text of the interface, or replacing the
    // whole content through its editable-text interface.
    const QList<std::pair<const char *, std::function<void(QAccessibleInterface *, const QString &)>>> ways{
        {"value", [](QAccessibleInterface *a, const QString &text) { a->setText(QAccessible::Value, text); }},
        {"editable text",
         [](QAccessibleInterface *a, const QString &text) {
             QAccessibleEditableTextInterface *edit = a->editableTextInterface();
             ASSERT_TRUE(edit);
             // Replaces from 0 to the current character count, so the whole content is swapped for
             // the new text.
             edit->replaceText(0, a->textInterface()->characterCount(), text);
         }},
    };
    for (const auto &[name, set] : ways) {
        SCOPED_TRACE(name);
        FormFixture fx;
        TextEditingController pin;
        auto *field = fx.add({.controller = &pin,
                              .validator = required(QStringLiteral("Required")),
                              .inputFormatters = {TextInputFormatters::digitsOnly()},
                              .autovalidateMode = AppTextField::AutovalidateMode::onUserInteraction});
        fx.show();
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(field->editor());
        ASSERT_TRUE(a);
        set(a, QStringLiteral("1a2b3"));
        EXPECT_EQ(pin.text(), QStringLiteral("123"));
        EXPECT_EQ(lineOf(field)->text(), QStringLiteral("123"));
        set(a, QString());
        EXPECT_EQ(pin.text(), QString());
        EXPECT_EQ(field->errorText(), QStringLiteral("Required"));
    }
}

TEST(TextInputFormatters, LengthAndAllowedCharacters)
{
    const auto limit = TextInputFormatters::lengthLimit(3);
    // A formatter takes the old value and the new one, each as text with two selection ends; a
    // four-letter result is cut back to three.
    EXPECT_EQ(limit({QStringLiteral("ab"), 2, 2}, {QStringLiteral("abcd"), 4, 4}).text, QStringLiteral("abc"));
    // An insertion that would pass the limit is refused whole: the old "abc" stays, rather than a
    // cut "abx".
    EXPECT_EQ(limit({QStringLiteral("abc"), 3, 3}, {QStringLiteral("abxc"), 3, 3}).text, QStringLiteral("abc"));
    // A surrogate pair counts as one character and is never cut in half.
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    // The new text is five UTF-16 units but four characters; the limit of three keeps "ab" and the
    // whole pair.
    EXPECT_EQ(limit({}, {QStringLiteral("ab") + smile + QStringLiteral("c"), 5, 5}).text, QStringLiteral("ab") + smile);
    const auto digits = TextInputFormatters::digitsOnly();
    const TextEditingValue v = digits({}, {QStringLiteral("1x2"), 3, 3});
    EXPECT_EQ(v.text, QStringLiteral("12"));
    // The cursor, at 3 in "1x2", moves back to 2 once the letter before it is removed.
    EXPECT_EQ(v.selectionExtent, 2);
    EXPECT_EQ(digits({}, {QString(QChar(0x0663)), 1, 1}).text, QString()); // other scripts' digits are refused
}

TEST(AppTextField, TabOrderAndMultiLine)
{
    FormFixture fx;
    auto *a = fx.add({.hint = QStringLiteral("A")});
    auto *pw = fx.add({.hint = QStringLiteral("Password"), .obscureText = true});
    auto *msg = fx.add({.hint = QStringLiteral("Message"), .maxLines = 5});
    fx.show();
    ASSERT_TRUE(qobject_cast<QPlainTextEdit *>(msg->editor()));
    a->editor()->setFocus(Qt::TabFocusReason);
    // Starting from A's editor, Tab visits the password editor, then its eye toggle, then the
    // multi-line editor.
    const QList<QWidget *> expected{pw->editor(), pw->obscureToggle(), msg->editor()};
    for (QWidget *w : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), w);
    }
    // A five-line field must be more than twice as tall as a one-line one.
    EXPECT_GT(msg->sizeHint().height(), a->sizeHint().height() * 2);
}

TEST(AppLabeledField, AnnouncesTheFieldUnderItsName)
{
    QWidget window;
    // The third argument, when given, becomes the editor's accessible name in place of the label's
    // text.
    auto *pin = new AppLabeledField(QStringLiteral("PIN"), new AppTextField({.obscureText = true}),
                                    QStringLiteral("PIN, 4 digits"), &window);
    auto *mail = new AppLabeledField(QStringLiteral("E-mail"), new AppTextField({}), {}, &window);
    window.resize(400, 300);
    activateForTest(&window);
    auto *pinField = qobject_cast<AppTextField *>(pin->child());
    EXPECT_EQ(pinField->editor()->accessibleName(), QStringLiteral("PIN, 4 digits"));
    EXPECT_EQ(qobject_cast<AppTextField *>(mail->child())->editor()->accessibleName(), QStringLiteral("E-mail"));
    QAccessibleInterface *label = QAccessible::queryAccessibleInterface(pin->labelView());
    ASSERT_TRUE(label);
    // The visible label is hidden from the accessibility tree, because the editor already carries
    // the name.
    EXPECT_TRUE(label->state().invisible);
}

namespace {
// Every part of `root`'s accessible tree named `name`, shown or not, with whether it reports the focus.
QList<std::pair<QAccessibleInterface *, bool>> accessiblePartsNamed(QAccessibleInterface *node, const QString &name)
{
    QList<std::pair<QAccessibleInterface *, bool>> found;
    // An invisible node is skipped together with all its descendants.
    if (!node || node->state().invisible)
        return found;
    if (node->text(QAccessible::Name) == name)
        found << std::pair{node, bool(node->state().focused)};
    for (int i = 0; i < node->childCount(); ++i)
        found << accessiblePartsNamed(node->child(i), name);
    return found;
}
} // namespace

// A labelled field is heard once, as its editor: the panel around the editor carries no name and reports no
// focus of its own, so a screen reader says the name once and a tool that looks the field up by its name finds
// the editor. A school's badge is read once, and a picture beside a rule not at all.
TEST(KitAccessibility, EachNameIsHeardOnceAndDecorationsNotAtAll)
{
    QWidget window;
    // A scaled box holding two labelled fields, a school badge and a rule item with a picture.
    auto *box = new ScaledBox(QBoxLayout::TopToBottom, &window);
    auto *username = new AppLabeledField(QStringLiteral("Username"), new AppTextField({.hint = QStringLiteral("Your username")}));
    auto *pin = new AppLabeledField(QStringLiteral("PIN"), new AppTextField({.obscureText = true}), QStringLiteral("PIN, 4 digits"));
    box->box()->addWidget(username);
    box->box()->addWidget(pin);
    box->box()->addWidget(new InstitutionBadge(QStringLiteral("Brightwater Primary School"), QStringLiteral("student"), true));
    box->box()->addWidget(new GameRuleItem(QStringLiteral("2"), QStringLiteral("Tap the Answer Fast!"), QStringLiteral("Before the timer ends."),
                                           Qt::black, Qt::darkGray, new AppText(QStringLiteral("\U0001F58A\uFE0F"), AppTextVariant::titleLarge)));
    window.resize(500, 500);
    box->resize(500, 500);
    activateForTest(&window);
    for (AppLabeledField *labelled : {username, pin}) {
        auto *field = qobject_cast<AppTextField *>(labelled->child());
        // Focus moves to each editor in turn, and events are processed so the accessibility state
        // shows it before the tree is searched.
        field->editor()->setFocus();
        QCoreApplication::processEvents();
        const QString name = field->editor()->accessibleName();
        SCOPED_TRACE(name.toStdString());
        const auto named = accessiblePartsNamed(QAccessible::queryAccessibleInterface(&window), name);
        // Exactly one node in the whole window carries the field's name.
        ASSERT_EQ(named.size(), 1);
        EXPECT_EQ(named[0].first->object(), field->editor());
        EXPECT_EQ(named[0].first->role(), QAccessible::EditableText);
        EXPECT_TRUE(named[0].second) << "the editor has the focus";
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(field)->state().focused) << "the panel hands its focus on";
        const QStringList faults = accessibleTreeFaults(&window);
        // The tree check must find no faults with either editor focused.
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
    // The badge is read as its name and role joined by a bullet, with the role capitalised, and
    // that name occurs exactly once.
    EXPECT_EQ(accessiblePartsNamed(QAccessible::queryAccessibleInterface(&window), QStringLiteral("Brightwater Primary School \u2022 Student")).size(), 1);
}

// With the kit's animations instant, the knob stands at its new side as soon as the value changes.
TEST(AppSwitch, InstantMotionMovesTheKnobAtOnce)
{
    // The position is read while motion is instant, and the global setting is restored before the
    // expectation so later tests keep normal motion.
    AppMotion::setAnimationsInstant(true);
    AppSwitch sw(true, [](bool) {});
    sw.setValue(false);
    const double position = sw.position();
    AppMotion::setAnimationsInstant(false);
    EXPECT_DOUBLE_EQ(position, 0);
}

TEST(AppSwitch, ReportsTheOppositeAndWaitsForTheOwner)
{
    QWidget window;
    std::vector<bool> reported;
    // The callback reports what the user asked for; the switch keeps its value until its owner
    // calls setValue.
    auto *sw = new AppSwitch(true, [&](bool v) { reported.push_back(v); }, &window);
    sw->setGeometry(10, 10, 52, 32);
    activateForTest(&window);
    EXPECT_EQ(sw->trackColor(), QColor::fromRgba(0xFF4A8FD4));
    // A click inside the switch reports false but leaves its value and knob on the on side.
    clickInWindow(&window, QPoint(30, 25));
    EXPECT_EQ(reported, std::vector<bool>{false});
    EXPECT_TRUE(sw->value());
    EXPECT_DOUBLE_EQ(sw->position(), 1);
    // Keyboard: Space activates a focused switch.
    sw->setFocus(Qt::TabFocusReason);
    QTest::keyClick(sw, Qt::Key_Space);
    // Space gives a second report, still without changing the value.
    EXPECT_EQ(reported.size(), 2u);
    sw->setValue(false);
    // At 125 of the 250 ms the knob is between the two sides; at 250 ms it has reached the off
    // side.
    sw->animation()->setCurrentTime(125);
    EXPECT_GT(sw->position(), 0);
    EXPECT_LT(sw->position(), 1);
    sw->animation()->setCurrentTime(250);
    EXPECT_DOUBLE_EQ(sw->position(), 0);
    EXPECT_EQ(sw->trackColor(), QColor::fromRgba(0xFFE0E5E9));
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(sw)->state().checked);
    // A screen reader toggles it through the accessibility bus, as Space does.
    QAccessibleActionInterface *actions = QAccessible::queryAccessibleInterface(sw)->actionInterface();
    ASSERT_TRUE(actions);
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    // The toggle action reports the opposite of the current value, which is now off, so it reports
    // true.
    actions->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(reported, (std::vector<bool>{false, false, true}));
    // Without an owner to tell, there is nothing to toggle.
    auto *inert = new AppSwitch(false, nullptr, &window);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(inert)->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::toggleAction()));
}

TEST(SocialAuthButton, LoadingIgnoresClicksAndKeys)
{
    QWidget window;
    int taps = 0;
    auto *b = new SocialAuthButton(QStringLiteral("Continue with Google"), QStringLiteral("assets/icons/google.png"),
                                   [&] { ++taps; }, true, &window);
    b->setGeometry(10, 10, 300, 50);
    activateForTest(&window);
    // While loading, the button draws at half opacity and ignores both a click and Return.
    EXPECT_DOUBLE_EQ(b->drawnOpacity(), 0.5);
    clickInWindow(&window, QPoint(150, 35));
    b->setFocus(Qt::TabFocusReason);
    QTest::keyClick(b, Qt::Key_Return);
    EXPECT_EQ(taps, 0);
    // Once loading ends, it draws at full opacity and a click counts.
    b->setLoading(false);
    EXPECT_DOUBLE_EQ(b->drawnOpacity(), 1.0);
    clickInWindow(&window, QPoint(150, 35));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(b->accessibleName(), QStringLiteral("Continue with Google"));
}
