/*
 * Opens two dialogs built on ConfigChoiceDialog and checks that their texts were looked up in the
 * expected translation contexts. TaggingTranslator::tagged() gives the text expected for a context
 * and source, a translator object lives while the dialogs are built, and entriesOf() reads the
 * combo box. One test runs the same checks over a table with one row per dialog.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QStringList>
#include <QTest>

#include <functional>
#include <memory>

#include "Base/UIKit/Button/CommonButton.h"
#include "Base/UIKit/ComboBox/CommonComboBox.h"
#include "Component/DnsResolveCenter/Dialog/DnsResolveConfigDialog.h"
#include "Component/Plugin/Localize/TaggingTranslator.h"
#include "Component/QOVNetworkEngine/ConfigDialog/QOVNetworkConfigDialog.h"
#include "support/TempHome.h"

namespace {

QString tagged(const char *context, const char *source)
{
    return TaggingTranslator::tagged(context, source);
}

// The box has no list getter: walk it quietly; an index past the end selects the first.
QStringList entriesOf(CommonComboBox *combo)
{
    // With three entries, index 3 falls back to 0 and ends the loop. Index 0 cannot be told from a
    // fallback, so it is taken unchecked, and the limit of 8 keeps the walk finite.
    QStringList entries;
    for (int i = 0; i < 8; ++i) {
        combo->setCurrentIndex(i, false);
        if (i > 0 && combo->currentIndex() != i)
            break;
        entries.append(combo->currentText());
    }
    return entries;
}

using ConfigChoiceDialogTextsTest = TempHomeTest;

// The shared form's texts belong to the base dialog, the question and the entries to the
// dialog that asks; the server types are names, not texts.
TEST_F(ConfigChoiceDialogTextsTest, EveryShownTextIsLookedUpInItsOwnersContext)
{
    const struct
    {
        const char *name;
        // A factory rather than a dialog, so that no dialog is built before the translator below
        // exists.
        std::function<ConfigChoiceDialog *()> make;
        QString title;
        QString comboTitle;
        QStringList entries;
    } cases[] = {
        {"server type", [] { return new QOVNetworkConfigDialog; },
            tagged("QOVNetworkConfigDialog", "是否切换应用服务环境"),
            tagged("QOVNetworkConfigDialog", "网络环境 :"), {"Online", "Test", "Develop"}},
        {"dns", [] { return new DnsResolveConfigDialog; },
            tagged("DnsResolveConfigDialog", "是否切换Dns 本地解析"),
            tagged("DnsResolveConfigDialog", "解析状态 :"),
            {tagged("DnsResolveConfigDialog", "打开"), tagged("DnsResolveConfigDialog", "关闭")}},
    };
    TaggingTranslator translator;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ConfigChoiceDialog> dialog(c.make());
        // The unique_ptr owns the dialog; one that also deleted itself on close would be freed
        // twice.
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));

        EXPECT_EQ(dialog->windowTitle(), tagged("ConfigChoiceDialog", "提示"));
        // Widgets are found by object name, so these strings have to match the names set in the
        // dialog.
        EXPECT_EQ(dialog->findChild<QLabel *>("titleLbl")->text(), c.title);
        EXPECT_EQ(dialog->findChild<QLabel *>("comboLbl")->text(), c.comboTitle);
        EXPECT_EQ(entriesOf(dialog->findChild<CommonComboBox *>("combobox")), c.entries);
        EXPECT_EQ(dialog->findChild<CommonButton *>("cancelBtn")->text(),
            tagged("ConfigChoiceDialog", "取消"));
        EXPECT_EQ(dialog->findChild<CommonButton *>("confirmBtn")->text(),
            tagged("ConfigChoiceDialog", "确认"));
    }
}

} // namespace
