/*
 * The form's widgets hold most of the dialog's state: the getters read the name, tags and language
 * back from the line edit, the chips in m_tagLayout and the buttons in m_langBtns, and only the
 * avatar index has a field of its own. A change to the tags runs in a set order: releaseFixedSize,
 * change the chips, updateTagCounter, scheduleFixSize. Chips and language buttons report clicks
 * through signals, and the slots find the clicked widget with sender().
 */
#include "Feature/Create/Assemble/Singer/Make/Save/MakeSingerSaveDialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>

#include "Base/UIKit/Button/CommonButton.h"
#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Base/UIKit/FlowLayout/FlowLayout.h"
#include "Base/UIKit/WidgetDprChangeDetector/WidgetDprChangeDetector.h"
#include "Component/Project/LanguageStr.h"
#include "Component/Project/Singer/MixSinger.h"
#include "Feature/Create/Assemble/Singer/Make/Save/MakeSingerSaveDialogTag.h"
#include "Feature/Create/Assemble/Singer/Make/Save/MakeSingerSaveNativeLangBtn.h"
#include "Platform/FramelessHelper/FramelessWidgetsHelper.h"

#include "ui_MakeSingerSaveDialog.h"

namespace {

constexpr int kSizeAdjustDelayMs = 20;

} // namespace

MakeSingerSaveDialog::MakeSingerSaveDialog(QWidget *parent)
    : NavigatorDialog(parent)
    , m_ui(new Ui::MakeSingerSaveDialog)
    , m_tagTitle(tr("标签"))
{
    m_ui->setupUi(this);
    setWindowTitle(tr("保存歌手"));
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowModality(Qt::ApplicationModal);

    FramelessWidgetsHelper *frameless = FramelessWidgetsHelper::get(this);
    frameless->extendsContentIntoTitleBar(true);
    frameless->setTitleBarWidget(m_ui->topFrame);

    m_ui->avatarWidget->setRectangle(true);
    // Only chips are put in this layout, so its count() serves as the number of tags.
    m_tagLayout = new FlowLayout(m_ui->tagsFrame, 0, 8, 8);

    m_ui->cancelButton->setTitle(tr("取消"));
    m_ui->cancelButton->setStyle(CommonButton::Secondary);
    m_ui->saveButton->setTitle(tr("保存"));
    m_ui->saveButton->setStyle(CommonButton::Primary);
    m_ui->saveButton->setDefault(true);
    connect(m_ui->saveButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    connect(m_ui->singerTagLineEdit, &QLineEdit::returnPressed, this,
        &MakeSingerSaveDialog::handleSingerTagEditConfirm);
    connect(m_ui->avatarWidget, &MSThumbnailWidget::avatarSelected, this,
        [this](int index) { m_avatarIndex = index; });
    // The cursor is made for one pixel ratio, so it is set anew when the window's ratio changes.
    connect(dprChangeDetector(), &WidgetDprChangeDetector::devicePixelRatioChanged, this,
        [this](double ratio) {
            update();
            setCursor(CursorFactory::cursorFactory(CursorFactory::QovCustomCursors::Normal, ratio));
        });
    installEventFilter(this);
}

MakeSingerSaveDialog::~MakeSingerSaveDialog()
{
    // Frees only the struct of pointers; the widgets belong to the dialog and go with its
    // children.
    delete m_ui;
}

// Tags and language buttons are added to what is there, nothing is cleared first, so a second call
// would double the language buttons.
void MakeSingerSaveDialog::prefill(const Prefill &values)
{
    loadAvatar(values.avatarIndex);
    setSingerName(values.name);
    setSingerTags(values.tags);
    initNativeLangBtns(values.languages, values.selected);
}

void MakeSingerSaveDialog::loadAvatar(int avatarIndex)
{
    // Prefill's default of -1 becomes 0 here, so getAvatarId then returns 0.
    m_avatarIndex = std::max(avatarIndex, 0);
    // The callback reads m_avatarIndex when it runs, not the index at the time of this call, so it
    // follows a later avatarSelected.
    m_ui->avatarWidget->loadAvatar(
        [this](const QSize &size) { return MixSinger::getHead(m_avatarIndex, size); });
}

void MakeSingerSaveDialog::setSingerName(const QString &name)
{
    m_ui->singerNameLineEdit->setText(name);
}

void MakeSingerSaveDialog::setSingerTags(const QStringList &tags)
{
    if (tags.isEmpty()) {
        scheduleFixSize();
        return;
    }
    // The size is released before the first chip goes in, so that the window can take a new size
    // for them.
    releaseFixedSize();
    for (int i = 0; i < std::min<int>(int(tags.size()), kMaxTags); ++i)
        addTagChip(tags.at(i));
    updateTagCounter();
    scheduleFixSize();
}

void MakeSingerSaveDialog::initNativeLangBtns(
    const QList<LanguageNS::Language> &languages, LanguageNS::Language selected)
{
    m_ui->nativeLangLabel->setText(tr("原生语言："));
    auto *row = qobject_cast<QHBoxLayout *>(m_ui->nativeLansBtnFrame->layout());
    if (row) {
        // Should the conditional yield a temporary, the const reference keeps it alive for the
        // whole loop.
        const QList<LanguageNS::Language> &all
            = languages.isEmpty() ? getAllLanguageList() : languages;
        for (LanguageNS::Language language : all) {
            auto *btn = new MakeSingerSaveNativeLangBtn(m_ui->nativeLansBtnFrame);
            connect(btn, &MakeSingerSaveNativeLangBtn::btnClicked, this,
                &MakeSingerSaveDialog::handleNativeLangBtnsClicked);
            btn->setLanguage(language);
            // Must come after setLanguage, because sizeHint measures the label's text.
            btn->setFixedSize(btn->sizeHint());
            // Inserts before the row's last item. In a row that starts empty the first index is
            // -1, which Qt takes as append; languages A, B, C then stand as B, C, A.
            row->insertWidget(row->count() - 1, btn, 1);
            m_langBtns.append(btn);
        }
    }
    // A language that has no button here leaves them all unchecked, and getSelectedLanguage then
    // returns INVALID.
    setLanguageBtn(selected);
}

void MakeSingerSaveDialog::setLanguageBtn(LanguageNS::Language language)
{
    for (MakeSingerSaveNativeLangBtn *btn : qAsConst(m_langBtns))
        btn->setBtnChecked(btn->getLanguage() == language);
}

QString MakeSingerSaveDialog::getSingerName() const
{
    return m_ui->singerNameLineEdit->text();
}

QStringList MakeSingerSaveDialog::getSingerTags() const
{
    QStringList tags;
    for (int i = 0; i < m_tagLayout->count(); ++i) {
        if (auto *chip = qobject_cast<MakeSingerSaveDialogTag *>(m_tagLayout->itemAt(i)->widget()))
            tags.append(chip->getTagText());
    }
    return tags;
}

LanguageNS::Language MakeSingerSaveDialog::getSelectedLanguage() const
{
    for (MakeSingerSaveNativeLangBtn *btn : m_langBtns) {
        if (btn->isBtnChecked())
            return btn->getLanguage();
    }
    return LanguageNS::Language::INVALID;
}

void MakeSingerSaveDialog::handleSingerTagEditConfirm()
{
    const QString text = m_ui->singerTagLineEdit->text();
    // With three chips present the typed text stays in the field, whereas a duplicate below is
    // cleared. The comparison is exact: "Pop" and "pop" are two tags, and spaces are not trimmed.
    if (text.isEmpty() || m_tagLayout->count() >= kMaxTags)
        return;
    if (getSingerTags().contains(text)) {
        m_ui->singerTagLineEdit->clear();
        return;
    }
    releaseFixedSize();
    addTagChip(text);
    updateTagCounter();
    m_ui->singerTagLineEdit->clear();
    scheduleFixSize();
}

void MakeSingerSaveDialog::handleSingerTagDel()
{
    // sender() is null when the slot is called directly rather than by a signal; index then stays
    // -1 and nothing happens.
    auto *chip = qobject_cast<MakeSingerSaveDialogTag *>(sender());
    const int index = chip ? m_tagLayout->indexOf(chip) : -1;
    if (index < 0)
        return;
    releaseFixedSize();
    // takeAt hands over the layout item, which is deleted here; that does not delete the chip
    // itself. The count is already lower when updateTagCounter reads it.
    delete m_tagLayout->takeAt(index);
    // The chip is inside its own delete button's click; it goes once that has returned.
    chip->hide();
    chip->deleteLater();
    updateTagCounter();
    scheduleFixSize();
}

// Makes the buttons act like radio buttons. A button does not change its own state on a click, so
// a click on the checked one arrives as false and it simply stays checked.
void MakeSingerSaveDialog::handleNativeLangBtnsClicked(bool checked)
{
    auto *btn = qobject_cast<MakeSingerSaveNativeLangBtn *>(sender());
    if (!btn)
        return;
    if (checked)
        setLanguageBtn(btn->getLanguage());
    else
        btn->setBtnChecked(true);
}

// The dialog filters its own events, so this runs before its key handling. QLineEdit passes Return
// on to its parent after emitting returnPressed; without this, adding a tag could also press the
// default save button. Escape in the tag field is swallowed as well.
bool MakeSingerSaveDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::KeyPress
        && m_ui->singerTagLineEdit->hasFocus()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return NavigatorDialog::eventFilter(watched, event);
}

void MakeSingerSaveDialog::addTagChip(const QString &text)
{
    auto *chip = new MakeSingerSaveDialogTag(m_ui->tagsFrame);
    chip->setTagText(text);
    connect(chip, &MakeSingerSaveDialogTag::delClicked, this,
        &MakeSingerSaveDialog::handleSingerTagDel);
    m_tagLayout->addWidget(chip);
}

// One chip gives "标签 1/3：", none gives just "标签：".
void MakeSingerSaveDialog::updateTagCounter()
{
    const int count = m_tagLayout->count();
    m_ui->singerTagLabel->setText(count > 0
            ? tr("%1 %2/%3：").arg(m_tagTitle).arg(count).arg(kMaxTags)
            : tr("%1：").arg(m_tagTitle));
}

void MakeSingerSaveDialog::releaseFixedSize()
{
    FramelessWidgetsHelper::get(this)->setWindowFixedSize(false);
}

// The timer lets control return to the event loop first, so that pending layout work is done
// before adjustSize measures the dialog. With this as context the callback is dropped if the
// dialog is destroyed earlier.
void MakeSingerSaveDialog::scheduleFixSize()
{
    QTimer::singleShot(kSizeAdjustDelayMs, this, [this] {
        adjustSize();
        FramelessWidgetsHelper::get(this)->setWindowFixedSize(true);
    });
}
