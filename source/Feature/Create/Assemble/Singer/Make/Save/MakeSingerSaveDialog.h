#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "Base/UIKit/Navigator/Dialog/NavigatorDialog.h"
#include "Component/Project/Language.h"

class FlowLayout;
class MakeSingerSaveNativeLangBtn;

namespace Ui {
class MakeSingerSaveDialog;
}

// The frameless modal "保存歌手" dialog that names a voice mix before it is saved: avatar,
// name, up to three tags, native language. It only collects the values; the owner reads
// them after accepted. No key ends it, only its two buttons (or closing the window).
// GUI thread only.
class MakeSingerSaveDialog : public NavigatorDialog
{
    Q_OBJECT

public:
    static constexpr int kMaxTags = 3;
    static constexpr int kMaxNameLength = 30;
    static constexpr int kMaxTagLength = 20;

    // The values a dialog opens with.
    struct Prefill
    {
        int avatarIndex = -1;
        QString name;
        QStringList tags;
        // Empty: every language.
        QList<LanguageNS::Language> languages;
        LanguageNS::Language selected = LanguageNS::Language::INVALID;
    };

    explicit MakeSingerSaveDialog(QWidget *parent = nullptr);
    ~MakeSingerSaveDialog() override;

    // loadAvatar, setSingerName, setSingerTags and initNativeLangBtns, in that order; call it
    // once, on a fresh dialog.
    void prefill(const Prefill &values);

    // A negative index is raised to 0.
    void loadAvatar(int avatarIndex);
    void setSingerName(const QString &name);
    // Chips for the first three texts, in order.
    void setSingerTags(const QStringList &tags);
    // An empty list offers every language; the first of the list ends up rightmost.
    void initNativeLangBtns(
        const QList<LanguageNS::Language> &languages, LanguageNS::Language selected);
    // Checks that language's button and unchecks the others.
    void setLanguageBtn(LanguageNS::Language language);

    int getAvatarId() const { return m_avatarIndex; }
    QString getSingerName() const;
    QStringList getSingerTags() const;
    // The first checked button's language, INVALID when none is checked.
    LanguageNS::Language getSelectedLanguage() const;

    QList<MakeSingerSaveNativeLangBtn *> languageButtons() const { return m_langBtns; }
    Ui::MakeSingerSaveDialog *ui() const { return m_ui; }

public slots:
    void handleSingerTagEditConfirm();
    void handleSingerTagDel();
    void handleNativeLangBtnsClicked(bool checked);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addTagChip(const QString &text);
    void updateTagCounter();
    void releaseFixedSize();
    void scheduleFixSize();

    Ui::MakeSingerSaveDialog *m_ui;
    int m_avatarIndex = -1;
    QString m_tagTitle;
    FlowLayout *m_tagLayout = nullptr;
    QList<MakeSingerSaveNativeLangBtn *> m_langBtns;
};
