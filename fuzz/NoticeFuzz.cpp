// The server notice as the prepare task shows it: its creation time, the stored list of
// closed notices and the rich-text body. Input: the first line is the creation time, the
// second the stored list, the rest the body.
#include <QImage>
#include <QLabel>
#include <QList>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>

#include <memory>

#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Feature/Create/Prepare/Tasks/NoticeAlertDailog.h"
#include "Feature/Create/Prepare/Tasks/RIRPrepareNoticeTask.h"
#include "support/FuzzSupport.h"

namespace {

class RecordingDocument : public QTextDocument
{
public:
    int requests = 0;

protected:
    QVariant loadResource(int, const QUrl &) override
    {
        ++requests;
        return QByteArray();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(qovfuzz::bytes(data, size));
    const int firstBreak = text.indexOf(QLatin1Char('\n'));
    const int secondBreak = firstBreak < 0 ? -1 : text.indexOf(QLatin1Char('\n'), firstBreak + 1);
    const QString createTime = firstBreak < 0 ? text : text.left(firstBreak);
    const QString stored = firstBreak < 0
        ? QString()
        : text.mid(firstBreak + 1, secondBreak < 0 ? -1 : secondBreak - firstBreak - 1);
    const QString body = secondBreak < 0 ? QString() : text.mid(secondBreak + 1);

    static const bool chinese = [] {
        SettingsPlugin::instance()->general()->setInterfaceLanguage(
            InterfaceLanguageNS::InterfaceLanguage::Chinese);
        return true;
    }();
    Q_UNUSED(chinese)
    // The Chinese date line is a plain calendar date or nothing.
    static const QRegularExpression day(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    const QString date = RIRPrepareNoticeTask::dateText(createTime);
    QOV_FUZZ_CHECK(date.isEmpty() || day.match(date).hasMatch());

    RIRPrepareNoticeTask::writeToUserDefaults(stored);
    const std::unique_ptr<QList<int>> closed(RIRPrepareNoticeTask::readFromUserDefaults());
    QOV_FUZZ_CHECK(closed != nullptr);

    auto *dialog = new NoticeAlertDailog;
    dialog->setDescription(body);
    dialog->show();
    const auto *label = dialog->findChild<QLabel *>(QStringLiteral("descriptionLbl"));
    QOV_FUZZ_CHECK(label != nullptr);
    // Whatever the server sends, what the body shows asks for no file or image.
    RecordingDocument shown;
    shown.setHtml(label->text());
    shown.setTextWidth(330);
    QImage canvas(64, 64, QImage::Format_ARGB32);
    QPainter painter(&canvas);
    shown.drawContents(&painter);
    QOV_FUZZ_CHECK(shown.requests == 0);
    delete dialog;
    return 0;
}
