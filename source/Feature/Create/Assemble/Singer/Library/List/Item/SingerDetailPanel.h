#pragma once

#include <QWidget>

#include <memory>

#include "Component/Project/Language.h"

class QVBoxLayout;
class Singer;

// The floating panel beside a hovered singer item: how to load the singer, the languages it
// sings (the native one first and marked) and the name of its synthesis route. Shows the
// singer as it was when the panel was made. A frameless tool-tip window that stays a child
// of its item. GUI thread only.
class SingerDetailPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 160;

    explicit SingerDetailPanel(const std::shared_ptr<Singer> &singer, QWidget *parent = nullptr);

    // Appends a row: the language's badge and "#" with its full name, marked when native.
    void addLanguageItem(LanguageNS::Language language, bool native);
    // 160 wide, as tall as the wrapped texts need.
    void adjustSize();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_languages = nullptr;
};
