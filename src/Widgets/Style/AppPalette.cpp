/*
 * Maps colour names to a light and a dark value and sets the application's palette for the chosen
 * look. The names live in a constant array, which is checked for duplicates at compile time and
 * copied into a hash on first use. apply records the look, isDark turns it into a yes or no, and
 * color picks the value by that answer. resolve puts colours into style sheets by replacing each
 * @name with the result of color. Colours and sheets handed out earlier do not follow a later
 * change of look, so they must be asked for again.
 */
#include "Widgets/Style/AppPalette.h"

#include "Widgets/ViewKitLog.h"

#include <QApplication>
#include <QHash>
#include <QPalette>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>

#include <iterator>

namespace {
// One row of the table. The name points to a string literal, which lives as long as the program,
// so copies of the row in the hash stay valid.
struct NamedColor
{
    const char *name;
    // The top byte is the alpha: 0x54000000 is black with an alpha of 84, and 84 / 255 is about 33
    // %.
    QRgb light;
    QRgb dark;
};

// The named colours, light and dark, as #AARRGGBB. One line each, sorted by name.
constexpr NamedColor namedColors[] = {
    {"area-dimming", 0x54000000, 0x54000000}, // black at 33 %, over the screen outside a selected area
    {"area-handle", 0xffffffff, 0xffffffff},  // the fill of a selected area's corner handles
    {"avatar-stand-in-text", 0xff1c1c1e, 0xff1c1c1e}, // on the stand-in avatar, light in both looks
    {"blur-hud", 0xd9f2f2f7, 0xd91c1c1e},
    {"blur-popover", 0xd9ffffff, 0xd92c2c2e},
    {"blur-sidebar", 0xd9f5f5f7, 0xd9242427},
    {"blur-window", 0xd9ececec, 0xd9202022},
    {"clear", 0x00000000, 0x00000000},
    {"clears", 0x01000000, 0x01000000}, // nearly clear: present for hit testing, never seen
    {"grey_txt", 0xff8a8d93, 0xff8e9097},
    {"delete", 0xffff3b30, 0xffff453a},
    {"guide-card-text", 0xff000000, 0xff000000},   // the what's-new card always shows the light look
    {"guide-card-white", 0xb8ffffff, 0xb8ffffff},  // white at 72 %
    {"guide-logo-shadow", 0x1f000000, 0x1f000000}, // black at 12 %
    {"guide_pointer", 0xffff8a00, 0xffff9f2e},
    {"icon_pin_bg", 0x33000000, 0x33000000},
    {"icon_pin_bg_hover", 0x66000000, 0x66000000},
    {"icon_shadow", 0x4d000000, 0x4d000000},
    {"launch_bg", 0xffffffff, 0xff1f2024},
    {"launch_btn1", 0xff8a8d93, 0xff8e9096},
    {"launch_subtitle", 0xff5d6068, 0xffa8abb2},
    {"launch_title", 0xff1c1c1e, 0xfff2f2f7},
    {"mac-avatar-bg", 0xffffffff, 0xff3a3b3f},  // the delete confirmation of the prompt info sheet
    {"mac-avatar-bg2", 0xffeef0f4, 0xff3a3b40}, // the avatar chooser's discs
    {"mac-avatar-bg3", 0xfff7f8fa, 0xff45464b},
    {"mac-avatar-border", 0xffffffff, 0xff3a3b3f}, // the bot editor's avatar ring
    {"mac-bg-1", 0xffffffff, 0xff1e1f22},
    {"mac-bg-2", 0xfff7f8fa, 0xff252629},
    {"mac-bg-3", 0xfff0f1f4, 0xff36373b},
    {"mac-bg-4", 0xffe8e8ed, 0xff323236},
    {"mac-bg-b1", 0xffe4e5ea, 0xff45464b}, // dividers, bars and quiet buttons
    {"mac-bg-dark", 0xffffffff, 0xff2c2d31},
    {"mac-bg-dark2", 0xfff2f3f5, 0xff37383d}, // the sign-in fields
    {"mac-bg-hover", 0x0f000000, 0x14ffffff},
    {"mac-bg-light", 0xffffffff, 0xff2c2c2e},
    {"mac-nav-bg", 0x99eceef2, 0x99202124}, // the main window's left column, over its backdrop
    {"mac-bg-popup", 0xffffffff, 0xff2a2a2d},
    {"mac-bg-popup-1", 0xffffffff, 0xff2a2a2d},
    {"mac-bg-popup-3", 0xfff2f2f7, 0xff3a3a3d},
    {"mac-bg-popup-4", 0xffefeff3, 0xff3c3c40},
    {"mac-bg-w1", 0x73000000, 0x73000000}, // the veil over a picture while it uploads or failed
    {"mac-bg-w3", 0xfff9f9fb, 0xff26272a}, // the quick-ask box's key-hint bar
    {"mac-black-white", 0xff000000, 0xffffffff},
    {"mac-botAvatar-bg", 0xfff2f3f5, 0xff3a3b3f},
    {"mac-bot-bg-bard", 0xff4f86f7, 0xff2f5fc4}, // a bot profile's header band, by model
    {"mac-bot-bg-claude2", 0xffc08a5e, 0xff8a5f3c},
    {"mac-bot-bg-claudeInstant", 0xfff1e4d3, 0xff6e5f4d},
    {"mac-bot-bg-gpt4", 0xffab68ff, 0xff6d3fb0},
    {"mac-btn", 0xffffffff, 0xff2c2d31}, // the avatar sheets
    {"mac-btn-cancle", 0xffe5e5ea, 0xff3a3a3c},
    {"mac-btn2", 0xff3c3c43, 0xffd1d1d6},
    {"mac-btn3", 0xff3478f6, 0xff4c8bf5},
    {"mac-btn4", 0xffeef0f4, 0xff3a3b40},
    {"mac-chat-user", 0xff5b5e66, 0xffb8bac0},
    {"mac-country-hover", 0xfff0f2f7, 0xff3f4046},
    {"mac-contact-bg", 0xfff7f8fa, 0xff252629},
    {"mac-contact-btn-disabled", 0xffa7b5fa, 0xff4a5596},
    {"mac-error", 0xffff3b30, 0xffff453a},
    {"mac-global-text-header", 0xff1c1c1e, 0xff3a3a3c},
    {"mac-gradual-1-left", 0xfffff4e5, 0xff3a3226},
    {"mac-gradual-1-right", 0xffffe9f2, 0xff3a2830},
    {"mac-guide-bg", 0xfff7f8fc, 0xff1f2024},
    {"mac-guide-desc", 0xff3c3c43, 0xffd1d1d6},
    {"mac-guide-block-bg", 0xffe9ebf1, 0xff2f3137},
    {"mac-guide-btn-gral", 0xff4f6bf5, 0xff4f6bf5},
    {"mac-guide-btn-grar", 0xff8e5cf7, 0xff8e5cf7},
    {"mac-guide-desc-text", 0xff3c3c43, 0xffd1d1d6},
    {"mac-guide-esc-bg", 0xffd9dce4, 0xff464950},
    {"mac-guide-esc-gral", 0x47ffffff, 0x47ffffff},
    {"mac-guide-esc-grar", 0x1fffffff, 0x1fffffff},
    {"mac-guide-esc-text", 0xff6b6e76, 0xffb4b7be},
    {"mac-guide-text", 0xff1c1c1e, 0xfff2f2f7},
    {"mac-guide-whatsnew-bg-left", 0xff4f6bf5, 0xff4f6bf5},
    {"mac-guide-whatsnew-bg-right", 0xff9a63f2, 0xff9a63f2},
    {"mac-icon", 0xffe8e9ed, 0xff3a3b40},
    {"mac-inivte-prompt", 0xff6b6e76, 0xffa8abb2},
    {"mac-input", 0xfff2f3f5, 0xff3a3b3f},
    {"mac-input-error", 0xffff3b30, 0xffff453a},
    {"mac-invite-bg", 0xffffffff, 0xff1f2024},
    {"mac-invite-copyed-bg", 0xff34c759, 0xff30b652},
    {"mac-invite-frame-bg", 0xfff5f6fa, 0xff2a2b30},
    {"mac-invite-list-cell-line", 0xffe5e5ea, 0xff38383c},
    {"mac-invite-list-cell-subtitle", 0xff8e8e93, 0xff98989f},
    {"mac-invite-list-cell-title", 0xff1c1c1e, 0xfff2f2f7},
    {"mac-invite-list-text", 0xffffffff, 0xffffffff},
    {"mac-invite-pending-bg", 0xffffffff, 0xff2c2c2e},
    {"mac-invite-records", 0xff8e8e93, 0xff98989f},
    {"mac-invite-text", 0xff3c3c43, 0xffd1d1d6},
    {"mac-main", 0xffffffff, 0xffffffff},
    {"mac-main-bg", 0xffeef1fe, 0xff2f3654},
    {"mac-main-bg2", 0xfff7f8fa, 0xff232427}, // the quick-ask panel
    {"mac-main-bg3", 0xffdde3fd, 0xff3a4368},
    {"mac-main-default", 0xff4f6bf5, 0xff6b84f7},
    {"mac-main-wechat", 0xff07c160, 0xff07c160},
    {"mac-pricing-yearly-stroke", 0xffffd9a8, 0xff6b5330},
    {"mac-profile-top-bg", 0xff5b6ef5, 0xff3d4bb8}, // a bot profile's header band by default
    {"mac-popup-bg", 0xf2ffffff, 0xf22c2d31},       // the sign-in error card
    {"mac-premium", 0xff3478f6, 0xff6ea0ff},
    {"mac-qa-placeholder", 0xff9a9ca3, 0xff6c6f76},
    {"mac-main-stroke", 0xffc3cdfb, 0xff4a5596},
    {"mac-promt-hover", 0xe6303134, 0xe6505257},
    {"mac-select-1", 0xffe4e9fe, 0xff39405f},
    {"mac-require", 0xffff3b30, 0xffff453a},
    {"mac-select-2", 0xffe4e9fe, 0xff343a5c},
    {"mac-select-3", 0xfff0f1f4, 0xff3a3a3d},
    {"mac-signin-left", 0xfff3f5fc, 0xff222327},
    {"mac-signin-right", 0xffffffff, 0xff2c2d31},
    {"mac-send-btn-bg", 0xff4f6bf5, 0xff6b84f7},
    {"mac-setting-bg2", 0xfff7f8fa, 0xff26272b}, // the General page's background
    {"mac-setting-bg3", 0xffffffff, 0xff323338}, // its cards
    {"mac-stroke-1", 0xffe4e5e9, 0xff3a3b3f},
    {"mac-stroke-2", 0x1f000000, 0x29ffffff},
    {"mac-stroke-dark", 0xffe6e7eb, 0xff232428},
    {"mac-stroke-light", 0xffe5e5ea, 0xff3a3a3c},
    {"mac-system-btn", 0xff4f6bf5, 0xff4f6bf5},
    {"mac-tag", 0xfff2f3f5, 0xff3a3b3f}, // the fill of a category chip
    {"mac-text-header", 0xff1c1c1e, 0xfff2f2f7},
    {"mac-text-light", 0xff3c3c43, 0xffd1d1d6},
    {"mac-text-light2", 0xff8e8e93, 0xff98989d},
    {"mac-text-placeholder", 0xff9a9ca3, 0xff6c6f76},
    {"mac-text-subtitle", 0xff8a8d93, 0xff8e9097},
    {"mac-text-subtitle5", 0xff8a8d93, 0xff8e9097},
    {"mac-text-time", 0xff6b6e76, 0xffb4b7be},
    {"mac-text-unable-edit", 0xffe5e5ea, 0xff3a3a3c},
    {"mac-text-userchat", 0xffffffff, 0xffffffff},
    {"mac-textbar-bg", 0xffffffff, 0xff2c2c2e},
    {"mac-white-black", 0xffffffff, 0xff1c1c1e},
    {"mac-textbar-boarder", 0x1a000000, 0x1fffffff}, // black at 10 %, white at 12 %
    {"mac-textbar-icon", 0xff3c3c43, 0xffd1d1d6},
    {"mac-xt", 0xfff2f2f7, 0xff3a3a3c},
    {"mac_alert_bg_color", 0xffffffff, 0xff2c2c2e},
    {"modal-mask", 0x33000000, 0x33000000}, // black at 20 %, under in-window dialogs
    {"orbel_short_color", 0xffc7c7cc, 0xffc7c7cc},
    {"setting-ct-bg-hover", 0xfff0f1f4, 0xff3c3d42},
    {"setting-ct-border", 0xffe5e5ea, 0xff45464b},
    {"setting-ct-btn-bg", 0xfff2f3f5, 0xff3c3d42},
    {"setting-ct-gp-bg", 0xffffffff, 0xff323338},
    {"setting-ct-gp-bg-layer2", 0xfff2f3f5, 0xff2a2b2f}, // the disabled-applications panel
    {"setting-ct-light", 0xfff7f8fa, 0xff26272b}, // the settings pages' background, under their white groups
    {"setting-ct-link", 0xff8a8d93, 0xff8e9097},
    {"setting-ct-pop-bg", 0xffffffff, 0xff323338},
    {"setting-sidebar-seperator", 0xffe5e5ea, 0xff232428},
    {"setting-sidebar-text", 0xff3c3c43, 0xffd1d1d6},
    {"setting-sidebar-text-select", 0xffffffff, 0xffffffff},
    {"sheet-shadow", 0x33000000, 0x33000000},
    {"systemRed", 0xffff3b30, 0xffff453a},
    {"textbar-picker-shadow", 0x54000000, 0x54000000}, // black at 33 %, under the toolbar's prompt picker
    {"tip-background", 0xcc000000, 0xcc000000},
};

// Compares two zero-terminated strings in a form the compiler can evaluate, as the static_assert
// below needs. "mac-btn" and "mac-btn2" agree up to the end of the first, where its zero meets the
// "2", so they differ.
constexpr bool sameName(const char *a, const char *b)
{
    // Testing only a for its end is enough: if b ends first, its zero differs from the character
    // in a and stops the loop.
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// A name given twice (as merging two branches can leave it) would silently take the later colour.
constexpr bool namesAreUnique()
{
    // The work grows with the square of the number of rows, but it is spent while compiling, not
    // at run time.
    for (std::size_t i = 0; i < std::size(namedColors); ++i) {
        // Starting at i + 1 looks at each pair once and keeps a row from being compared with
        // itself.
        for (std::size_t j = i + 1; j < std::size(namedColors); ++j) {
            if (sameName(namedColors[i].name, namedColors[j].name))
                return false;
        }
    }
    return true;
}
// The check has to look at the array, since in the hash rows of the same name have already become
// one.
static_assert(namesAreUnique(), "a colour name is listed twice");

// The look last given to apply, and System before that, so colours can be looked up without a call
// to apply. Nothing locks it; apply and the lookups belong on the GUI thread.
AppPalette::Look currentLook = AppPalette::Look::System;

// Builds the palette for the dark look. Each colour is set without naming a colour group, so it
// holds for active, inactive and disabled widgets alike.
QPalette darkPalette()
{
    QPalette p;
    // These values are separate from the named colours: window equals the dark "mac-bg-1" and
    // accent the dark "mac-btn3", but changing a row in the table does not change them here.
    const QColor window(0x1e, 0x1f, 0x22);
    const QColor base(0x2b, 0x2d, 0x31);
    const QColor text(0xe8, 0xea, 0xed);
    const QColor accent(0x4c, 0x8b, 0xf5);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, base);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Highlight, accent);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, accent);
    // A factor of 160 divides the brightness by 1.6, taking the text's highest channel from 237 to
    // about 148, so placeholders look fainter than typed text.
    p.setColor(QPalette::PlaceholderText, text.darker(160));
    return p;
}

// Builds the hash on the first call and returns the same one by reference afterwards. color relies
// on this when it compares an iterator from one call with the end from another.
const QHash<QString, NamedColor> &table()
{
    static const QHash<QString, NamedColor> colors = [] {
        QHash<QString, NamedColor> byName;
        for (const NamedColor &entry : namedColors)
            byName.insert(QString::fromLatin1(entry.name), entry);
        return byName;
    }();
    return colors;
}
} // namespace

void AppPalette::apply(QApplication &app, Look look)
{
    // Stored before the palette is set, because setPalette can notify widgets before it returns,
    // and a handler that asks isDark must already get the new answer.
    currentLook = look;
    switch (look) {
    case Look::Dark:
        app.setPalette(darkPalette());
        break;
    case Look::Light:
        // Taken from the style in use at this moment, so a style installed later does not change
        // it. For this look isDark answers false without reading these colours.
        app.setPalette(app.style()->standardPalette());
        break;
    case Look::System:
        // A default palette sets no colours of its own, which drops an earlier dark or light one
        // and lets the platform's colours through again.
        app.setPalette(QPalette());
        break;
    }
}

// Dark and Light are answered from the stored look. For System the palette is read at each call,
// so a change on the platform's side shows at the next call without another apply.
bool AppPalette::isDark()
{
    switch (currentLook) {
    case Look::Dark:
        return true;
    case Look::Light:
        return false;
    case Look::System:
        break;
    }
    // Lightness is the mean of the highest and lowest channel, from 0 to 255, split at the middle:
    // #202022 gives about 33 and counts as dark, #ececec gives 236 and counts as light.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

QColor AppPalette::color(const QString &name)
{
    return color(name, isDark());
}

// Takes the look from the caller and ignores the current one, for a part that must keep its
// colours in both looks. Names are matched exactly, including upper and lower case.
QColor AppPalette::color(const QString &name, bool dark)
{
    const auto found = table().constFind(name);
    if (found == table().cend()) {
        // Remembers the unknown names for the whole run, so a name looked up at every repaint is
        // logged once and does not flood the log.
        static QSet<QString> reported;
        if (!reported.contains(name)) {
            reported.insert(name);
            qCWarning(lcViewKit) << "no named colour" << name;
        }
        // An invalid colour differs from a transparent one: "clear" has an alpha of 0 but is
        // valid. resolve depends on this to spot unknown names.
        return QColor();
    }
    // fromRgba keeps the alpha byte; building the QColor straight from the number would ignore it
    // and make "area-dimming" solid black.
    return QColor::fromRgba(dark ? found->dark : found->light);
}

QString AppPalette::resolve(const QString &styleSheet)
{
    // isDark is asked once for the whole sheet, so its colours all come from the same look.
    return resolve(styleSheet, isDark());
}

// Copies the sheet piece by piece and swaps the tokens on the way: "color: @mac-text-userchat;"
// becomes "color: rgba(255, 255, 255, 255);".
QString AppPalette::resolve(const QString &styleSheet, bool dark)
{
    // Takes the longest run of letters, digits, underscores and hyphens, so "@mac-btn2" is one
    // name and not "mac-btn" followed by a 2. Text that directly follows a token must therefore
    // begin with some other character.
    static const QRegularExpression token(QStringLiteral("@([A-Za-z0-9_-]+)"));
    QString out;
    // The position just after the last token handled; what lies between it and the next match is
    // plain text still to be copied.
    qsizetype last = 0;
    for (auto it = token.globalMatch(styleSheet); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QColor value = color(match.captured(1), dark);
        out += QStringView(styleSheet).mid(last, match.capturedStart() - last);
        // Moved on before the validity check, so the branch that continues early also leaves its
        // token behind and does not copy it twice.
        last = match.capturedEnd();
        if (!value.isValid()) {
            out += match.captured(0); // an invalid declaration, which the style sheet ignores
            continue;
        }
        // The alpha is written from 0 to 255 like the other channels: "mac-bg-hover" in the light
        // look becomes rgba(0, 0, 0, 15).
        out += QStringLiteral("rgba(%1, %2, %3, %4)")
                   .arg(value.red())
                   .arg(value.green())
                   .arg(value.blue())
                   .arg(value.alpha());
    }
    // Adds what follows the last token. In a sheet without tokens last is still 0, so the whole
    // text comes back unchanged.
    out += QStringView(styleSheet).mid(last);
    return out;
}
