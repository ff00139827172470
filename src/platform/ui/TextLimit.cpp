// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/TextLimit.h"

#include "platform/db/Database.h"

#include <QLineEdit>
#include <QValidator>
#include <algorithm>

namespace {

constexpr int kBoxMaximum = 32767; // QLineEdit's own default

class CharacterLimit : public QValidator {
public:
    CharacterLimit(QObject* parent, int characters) : QValidator(parent), characters_(characters)
    {
        setObjectName(QStringLiteral("TextLimit"));
    }
    int characters() const { return characters_; }
    void setCharacters(int characters) { characters_ = characters; }

    State validate(QString& input, int& pos) const override
    {
        // A NUL is no character a column holds (PostgreSQL refuses the statement): it never gets in.
        for (qsizetype at = input.indexOf(QChar(0)); at >= 0; at = input.indexOf(QChar(0), at)) {
            input.remove(at, 1);
            if (pos > at)
                --pos;
        }
        qsizetype excess = DbValue::characterCount(input) - characters_;
        pos = std::clamp(pos, 0, int(input.size()));
        // What was just inserted ends at the cursor: drop its tail, a whole character at a time.
        while (excess > 0) {
            int at = pos > 0 ? pos : int(input.size());
            int width = 1;
            if (at >= 2 && input[at - 1].isLowSurrogate() && input[at - 2].isHighSurrogate())
                width = 2;
            input.remove(at - width, width);
            if (pos >= at)
                pos -= width;
            --excess;
        }
        return Acceptable;
    }

private:
    int characters_;
};

CharacterLimit* limitOf(const QLineEdit* box)
{
    return box ? dynamic_cast<CharacterLimit*>(const_cast<QValidator*>(box->validator())) : nullptr;
}

} // namespace

namespace TextLimit {

void apply(QLineEdit* box, int characters)
{
    if (!box)
        return;
    CharacterLimit* limit = limitOf(box);
    if (characters <= 0) {
        if (limit) {
            box->setValidator(nullptr);
            delete limit;
        }
        box->setMaxLength(kBoxMaximum);
        return;
    }
    if (!limit && box->validator()) {
        box->setMaxLength(characters);
        return;
    }
    if (limit) {
        limit->setCharacters(characters);
    } else {
        limit = new CharacterLimit(box, characters);
        box->setValidator(limit);
    }
    box->setMaxLength(std::min(characters * 2, kBoxMaximum));
    // Text already in the box beyond the new limit is cut as typing would cut it.
    QString text = box->text();
    int pos = int(text.size());
    limit->validate(text, pos);
    if (text != box->text())
        box->setText(text);
}

int of(const QLineEdit* box)
{
    if (const CharacterLimit* limit = limitOf(box))
        return limit->characters();
    return box && box->maxLength() < kBoxMaximum ? box->maxLength() : 0;
}

} // namespace TextLimit
