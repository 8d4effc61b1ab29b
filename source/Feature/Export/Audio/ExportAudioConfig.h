#pragma once

#include <QObject>
#include <QString>

// The audio export's lasting choices, in the user-defaults file "export_audio_ini". Every
// getter reads the file again (the field only stands in for a missing key); every setter
// writes and emits, also when the value did not change. A stored int without enumerator
// reads as the option's default and is left in the file as it is. GUI thread only.
class ExportAudioConfig : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString exportFolderPath READ exportFolderPath WRITE setExportFolderPath NOTIFY
            exportFolderPathChanged)
    Q_PROPERTY(Context context READ context WRITE setContext NOTIFY contextChanged)
    Q_PROPERTY(Channel channel READ channel WRITE setChannel NOTIFY channelChanged)
    Q_PROPERTY(Range range READ range WRITE setRange NOTIFY rangeChanged)
    Q_PROPERTY(Format format READ format WRITE setFormat NOTIFY formatChanged)
    Q_PROPERTY(SampleRate sampleRate READ sampleRate WRITE setSampleRate NOTIFY sampleRateChanged)
    Q_PROPERTY(BitDepth bitDepth READ bitDepth WRITE setBitDepth NOTIFY bitDepthChanged)

public:
    enum class Context : qint32 { Master = 0, SelectedTracks = 1, AllTracks = 2 };
    Q_ENUM(Context)
    enum class Channel : qint32 { Mono = 0, Stereo = 1 };
    Q_ENUM(Channel)
    enum class Range : qint32 { WholeSong = 0, LoopSection = 1 };
    Q_ENUM(Range)
    enum class Format : qint32 { Wav = 0, Mp3 = 1 };
    Q_ENUM(Format)
    enum class SampleRate : qint32 { Rate32000 = 0, Rate44100 = 1, Rate48000 = 2 };
    Q_ENUM(SampleRate)
    enum class BitDepth : qint32 { Bits16 = 0, Bits24 = 1, Bits32 = 2 };
    Q_ENUM(BitDepth)

    static inline const QString kSettingsFile = QStringLiteral("export_audio_ini");
    static inline const QString kGroup = QStringLiteral("export_audio_group");
    static inline const QString kFolderKey = QStringLiteral("export_audio_folder_key");
    static inline const QString kContextKey = QStringLiteral("export_audio_context_key");
    static inline const QString kChannelKey = QStringLiteral("export_audio_channel_key");
    static inline const QString kRangeKey = QStringLiteral("export_audio_range_key");
    static inline const QString kFormatKey = QStringLiteral("export_audio_format_key");
    static inline const QString kSampleRateKey = QStringLiteral("export_audio_sample_rate_key");
    static inline const QString kBitDepthKey = QStringLiteral("export_audio_bit_depth_key");

    // Reads every stored option once, so stored values replace the defaults at once.
    explicit ExportAudioConfig(QObject *parent = nullptr);
    ~ExportAudioConfig() override;

    static QString settingsFilePath();

    // Not const: each refreshes its field from the file.
    QString exportFolderPath();
    Context context();
    Channel channel();
    Range range();
    Format format();
    SampleRate sampleRate();
    BitDepth bitDepth();

    void setExportFolderPath(const QString &path);
    void setContext(Context context);
    void setChannel(Channel channel);
    void setRange(Range range);
    void setFormat(Format format);
    void setSampleRate(SampleRate sampleRate);
    void setBitDepth(BitDepth bitDepth);

Q_SIGNALS:
    void exportFolderPathChanged();
    void contextChanged();
    void channelChanged();
    void rangeChanged();
    void formatChanged();
    void sampleRateChanged();
    void bitDepthChanged();

private:
    QString m_exportFolderPath;
    Context m_context = Context::Master;
    Channel m_channel = Channel::Mono;
    Range m_range = Range::WholeSong;
    Format m_format = Format::Wav;
    SampleRate m_sampleRate = SampleRate::Rate44100;
    BitDepth m_bitDepth = BitDepth::Bits16;
};
