#include "Test/Unit/Units/ProjectSpy/ProjectSpyMainWidget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "Base/Core/File/PrivateFolder.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/UIKit/FileDialog/FileDialogs.h"
#include "Base/Utils/Crypto/FileCrypto.h"
#include "Base/Utils/Crypto/SegmentCrypto.h"
#include "Test/Unit/Units/ProjectSpy/FileNameEditWithBrowse.h"

namespace {

constexpr int kPackOnlyVersion = 1000;

} // namespace

ProjectSpyMainWidget::ProjectSpyMainWidget(QWidget *parent)
    : NavigatorWidget(parent)
{
    buildForm();
    setAttribute(Qt::WA_DeleteOnClose);
    connect(m_decryptButton, &QPushButton::clicked, this, &ProjectSpyMainWidget::onDecryptClicked);
    connect(
        m_decryptToButton, &QPushButton::clicked, this, &ProjectSpyMainWidget::onDecryptToClicked);
    connect(m_encryptButton, &QPushButton::clicked, this, &ProjectSpyMainWidget::onEncryptClicked);
}

ProjectSpyMainWidget::~ProjectSpyMainWidget() = default;

void ProjectSpyMainWidget::buildForm()
{
    setObjectName(QStringLiteral("ProjectSpyMainWidget"));
    setWindowTitle(tr("QOV Studio Project Spy"));
    resize(680, 752);
    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->setObjectName(QStringLiteral("verticalLayout_3"));

    auto *sourceBox = new QGroupBox(tr("Encrypted"), this);
    sourceBox->setObjectName(QStringLiteral("groupBox"));
    auto *sourceLayout = new QVBoxLayout(sourceBox);
    sourceLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_fromFileRadioButton = new QRadioButton(tr("From File"), sourceBox);
    m_fromFileRadioButton->setObjectName(QStringLiteral("fromFileRadioButton"));
    m_fromFileRadioButton->setChecked(true);
    sourceLayout->addWidget(m_fromFileRadioButton);
    m_fileNameBrowseWidget = new FileNameEditWithBrowse(sourceBox);
    m_fileNameBrowseWidget->setObjectName(QStringLiteral("fileNameBrowseWidget"));
    m_fileNameBrowseWidget->setFilter(
        tr("Supported Files (*.qovp *.qovlog *.txt);; QOV Studio Project File (*.qovp);; "
           "QOV Studio Log File (*.qovlog *.txt);; All Files (*.*)"));
    m_fileNameBrowseWidget->setDir(
        PathHelper::appendComponent(QDir::homePath(), QStringLiteral("QOV_Studio/project")));
    sourceLayout->addWidget(m_fileNameBrowseWidget);
    m_fromDataRadioButton = new QRadioButton(tr("From Data"), sourceBox);
    m_fromDataRadioButton->setObjectName(QStringLiteral("fromDataRadioButton"));
    sourceLayout->addWidget(m_fromDataRadioButton);
    m_encryptedEdit = new QPlainTextEdit(sourceBox);
    m_encryptedEdit->setObjectName(QStringLiteral("encryptedEdit"));
    m_encryptedEdit->setFixedHeight(80);
    m_encryptedEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    sourceLayout->addWidget(m_encryptedEdit);
    mainLayout->addWidget(sourceBox);

    m_encryptedSrcButtonGroup = new QButtonGroup(this);
    m_encryptedSrcButtonGroup->setObjectName(QStringLiteral("encryptedSrcButtonGroup"));
    m_encryptedSrcButtonGroup->setExclusive(true);
    m_encryptedSrcButtonGroup->addButton(m_fromFileRadioButton);
    m_encryptedSrcButtonGroup->addButton(m_fromDataRadioButton);
    connect(m_fromFileRadioButton, &QRadioButton::toggled, this,
        &ProjectSpyMainWidget::updateSourceControls);
    updateSourceControls();

    auto *grid = new QGridLayout();
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    m_decryptButton = new QPushButton(tr("↓Decrypt"), this);
    m_decryptButton->setObjectName(QStringLiteral("decryptButton"));
    grid->addWidget(m_decryptButton, 0, 0);
    m_decryptToButton = new QPushButton(tr("Decrypt to file..."), this);
    m_decryptToButton->setObjectName(QStringLiteral("decryptToButton"));
    grid->addWidget(m_decryptToButton, 0, 1);
    m_makeJSONprettyCheckBox = new QCheckBox(tr("Try to make JSON prettier when decrypt"), this);
    m_makeJSONprettyCheckBox->setObjectName(QStringLiteral("makeJSONprettyCheckBox"));
    m_makeJSONprettyCheckBox->setChecked(true);
    grid->addWidget(m_makeJSONprettyCheckBox, 1, 0, 1, 2);
    m_encryptButton = new QPushButton(tr("↑Encrypt"), this);
    m_encryptButton->setObjectName(QStringLiteral("encryptButton"));
    grid->addWidget(m_encryptButton, 2, 0);
    auto *versionLayout = new QHBoxLayout();
    versionLayout->setObjectName(QStringLiteral("horizontalLayout"));
    auto *versionLabel = new QLabel(tr("Encrypt version:"), this);
    versionLabel->setObjectName(QStringLiteral("label_4"));
    versionLayout->addWidget(versionLabel);
    m_cryptoVersionComboBox = new QComboBox(this);
    m_cryptoVersionComboBox->setObjectName(QStringLiteral("cryptoVersionComboBox"));
    // The version rides on the item, so that a translated text cannot change it.
    m_cryptoVersionComboBox->addItem(tr("1"), 1);
    m_cryptoVersionComboBox->addItem(tr("2"), 2);
    m_cryptoVersionComboBox->addItem(tr("PACK_ONLY"), kPackOnlyVersion);
    m_cryptoVersionComboBox->setCurrentIndex(2);
    versionLayout->addWidget(m_cryptoVersionComboBox);
    grid->addLayout(versionLayout, 2, 1);
    mainLayout->addLayout(grid);

    auto *plainBox = new QGroupBox(tr("Decrypted"), this);
    plainBox->setObjectName(QStringLiteral("groupBox_2"));
    auto *plainLayout = new QVBoxLayout(plainBox);
    plainLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    plainLayout->setContentsMargins(0, 0, 0, 0);
    m_decryptedEdit = new QPlainTextEdit(plainBox);
    m_decryptedEdit->setObjectName(QStringLiteral("decryptedEdit"));
    plainLayout->addWidget(m_decryptedEdit);
    mainLayout->addWidget(plainBox, 1);
}

void ProjectSpyMainWidget::updateSourceControls()
{
    const bool fromFile = m_fromFileRadioButton->isChecked();
    m_fileNameBrowseWidget->setEnabled(fromFile);
    m_encryptedEdit->setEnabled(!fromFile);
}

QByteArray ProjectSpyMainWidget::getEncryptedData()
{
    if (!m_fromFileRadioButton->isChecked())
        return m_encryptedEdit->toPlainText().toUtf8();
    QFile file(m_fileNameBrowseWidget->fileName());
    if (!file.open(QIODevice::ReadOnly)) {
        QMessageBox::critical(this, QString(), tr("Can not open file."));
        return {};
    }
    return file.readAll();
}

int ProjectSpyMainWidget::currentEncryptVersion() const
{
    return m_cryptoVersionComboBox->currentData().toInt();
}

QByteArray ProjectSpyMainWidget::decrypt(const QByteArray &data)
{
    bool read = false;
    return decryptChecked(data, &read);
}

QByteArray ProjectSpyMainWidget::decryptChecked(const QByteArray &data, bool *read)
{
    *read = false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        const FileCrypto::DecryptResult result = FileCrypto::decryptWithStatus(data);
        if (!result.isRead()) {
            QMessageBox::critical(this, QString(), tr("File contains invalid data."));
            return {};
        }
        if (result.status == FileCrypto::DecryptStatus::Modified) {
            QMessageBox::warning(this, QString(),
                tr("The file's integrity check failed: its content may have been changed."));
        }
        *read = true;
        if (!m_makeJSONprettyCheckBox->isChecked())
            return result.content;
        // Only a try: content that is no JSON is shown as it is.
        QJsonParseError contentError;
        const QJsonDocument content = QJsonDocument::fromJson(result.content, &contentError);
        if (contentError.error != QJsonParseError::NoError)
            return result.content;
        return content.toJson(QJsonDocument::Indented);
    }

    QByteArray text = decryptSegments(data);
    if (text.isEmpty()) {
        QMessageBox::critical(this, QString(), tr("File contains invalid data."));
        return {};
    }
    *read = true;
    return text;
}

QByteArray ProjectSpyMainWidget::decryptSegments(QByteArray data)
{
    return SegmentCrypto::decryptSegments(data);
}

QByteArray ProjectSpyMainWidget::encrypt(const QByteArray &data, int version)
{
    return FileCrypto::encrypt(data, version, 0);
}

void ProjectSpyMainWidget::showLogFile(const QString &path)
{
    m_fromFileRadioButton->setChecked(true);
    m_fileNameBrowseWidget->setFileName(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    m_decryptedEdit->setPlainText(QString::fromUtf8(decryptSegments(file.readAll())));
}

void ProjectSpyMainWidget::onDecryptClicked()
{
    m_decryptedEdit->setPlainText(QString::fromUtf8(decrypt(getEncryptedData())));
}

bool ProjectSpyMainWidget::writeFile(const QString &path, const QByteArray &bytes)
{
    switch (PrivateFolder::writeWhole(path, bytes)) {
    case PrivateFolder::WriteResult::Written:
        return true;
    case PrivateFolder::WriteResult::OpenFailed:
        QMessageBox::critical(this, QString(), tr("Can not open file."));
        return false;
    case PrivateFolder::WriteResult::WriteFailed:
        QMessageBox::critical(this, QString(), tr("Can not write file."));
        return false;
    }
    return false;
}

void ProjectSpyMainWidget::onDecryptToClicked()
{
    const QString path = FileDialogs::getSaveFileName(this, QString(), QString(),
        tr("Supported Files (*.json *.qovlog *.txt);; Decrypted Project File (*.json);; "
           "Decrypted Log File (*.qovlog *.txt);; All Files (*.*)"));
    if (path.isEmpty())
        return;
    bool read = false;
    const QByteArray result = decryptChecked(getEncryptedData(), &read);
    // The failure has been shown; an emptied target would only hide it.
    if (!read)
        return;
    if (writeFile(path, result))
        QMessageBox::information(this, QString(), tr("Decrypted successfully."));
}

void ProjectSpyMainWidget::onEncryptClicked()
{
    const QByteArray text = m_decryptedEdit->toPlainText().toUtf8();
    if (!m_fromFileRadioButton->isChecked()) {
        m_encryptedEdit->setPlainText(QString::fromUtf8(encrypt(text, currentEncryptVersion())));
        return;
    }
    const QMessageBox::StandardButton answer = QMessageBox::question(this, QString(),
        tr("The file you specified in encrypted source will be overriden. Continue?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    if (answer != QMessageBox::Yes)
        return;
    const QByteArray envelope = encrypt(text, currentEncryptVersion());
    // An empty envelope would leave a file that no longer reads.
    if (envelope.isEmpty()) {
        QMessageBox::critical(this, QString(), tr("Can not encrypt data."));
        return;
    }
    if (writeFile(m_fileNameBrowseWidget->fileName(), envelope))
        QMessageBox::information(this, QString(), tr("Encrypted successfully."));
}
