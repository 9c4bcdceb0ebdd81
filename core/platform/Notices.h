#pragma once

#include <QList>
#include <QString>

#include <utility>

// What logic has to tell the user, returned to the window that shows it (ShowNotices in
// MessageBoxes.h): a text with the kind of box it goes in. Logic never shows a box itself.
struct Notice {
    enum Kind { Error, Warning, Info, Plain }; // Plain: the plain box with the program's title
    Kind kind = Error;
    QString text;

    friend bool operator==(const Notice &, const Notice &) = default;
};

using Notices = QList<Notice>;

inline Notice ErrorNotice(const QString &text) { return {Notice::Error, text}; }
inline Notice WarningNotice(const QString &text) { return {Notice::Warning, text}; }
inline Notice InfoNotice(const QString &text) { return {Notice::Info, text}; }
inline Notice PlainNotice(const QString &text) { return {Notice::Plain, text}; }

// The verdict of a check that may refuse: passed, or refused with the notices to show (none
// for a refusal the user is not told about).
struct Verdict {
    bool passed = true;
    Notices notices;

    static Verdict Pass() { return {}; }
    static Verdict Refuse(Notices notices = {}) { return {false, std::move(notices)}; }
    explicit operator bool() const { return passed; }
};

// Where a long run tells what it meets on its way and asks what it must know to go on, at the
// moment it arises, for what cannot wait until the run returns. The window or the program's
// start that runs it hands one in: BoxConversation (MessageBoxes.h) shows the boxes.
class Conversation {
public:
    virtual ~Conversation() = default;
    virtual void tell(const Notice &notice) = 0;
    void tellAll(const Notices &notices)
    {
        for (const Notice &notice : notices)
            tell(notice);
    }
    // A question answered with yes (true) or no.
    virtual bool ask(const QString &question) = 0;
};
