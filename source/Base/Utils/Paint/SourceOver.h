#pragma once

// Premultiplied pixels laid over premultiplied or opaque ones as Qt's raster engine blends
// them for SourceOver at full opacity: s + d * (255 - alpha(s)), each channel rounded as its
// BYTE_MUL rounds. Shared by the code that writes a painter's image straight, so its pixels
// stay those the painter would make.

#include <QtGlobal>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define QOV_SOURCE_OVER_AVX2 1
#endif

namespace SourceOver {

inline quint32 pixel(quint32 s, quint32 d)
{
    const quint32 inverse = 255 - (s >> 24);
    quint32 rb = (d & 0xff00ff) * inverse;
    rb = ((rb + ((rb >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    quint32 ag = ((d >> 8) & 0xff00ff) * inverse;
    ag = (ag + ((ag >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return (((s & 0xff00ff) + rb) & 0xff00ff) | (((s & 0xff00ff00) + ag) & 0xff00ff00);
}

#ifdef __SSE2__
// Four pixels at once, the same sums in 16-bit lanes.
inline __m128i pixels4(__m128i s, __m128i d)
{
    const __m128i lowBytes = _mm_set1_epi32(0x00ff00ff);
    __m128i alpha = _mm_srli_epi32(s, 24);
    alpha = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
    const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    const __m128i half = _mm_set1_epi16(0x80);
    __m128i rb = _mm_mullo_epi16(_mm_and_si128(d, lowBytes), inverse);
    rb = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(rb, _mm_srli_epi16(rb, 8)), half), 8);
    __m128i ag = _mm_mullo_epi16(_mm_srli_epi16(d, 8), inverse);
    ag = _mm_andnot_si128(lowBytes, _mm_add_epi16(_mm_add_epi16(ag, _mm_srli_epi16(ag, 8)), half));
    return _mm_add_epi8(_mm_or_si128(rb, ag), s);
}
#endif

#ifdef QOV_SOURCE_OVER_AVX2
// Eight pixels at once, where the processor has AVX2 (callers check).
__attribute__((target("avx2"))) inline __m256i pixels8(__m256i s, __m256i d)
{
    const __m256i lowBytes = _mm256_set1_epi32(0x00ff00ff);
    __m256i alpha = _mm256_srli_epi32(s, 24);
    alpha = _mm256_or_si256(alpha, _mm256_slli_epi32(alpha, 16));
    const __m256i inverse = _mm256_sub_epi16(_mm256_set1_epi16(255), alpha);
    const __m256i half = _mm256_set1_epi16(0x80);
    __m256i rb = _mm256_mullo_epi16(_mm256_and_si256(d, lowBytes), inverse);
    rb = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(rb, _mm256_srli_epi16(rb, 8)), half), 8);
    __m256i ag = _mm256_mullo_epi16(_mm256_srli_epi16(d, 8), inverse);
    ag = _mm256_andnot_si256(
        lowBytes, _mm256_add_epi16(_mm256_add_epi16(ag, _mm256_srli_epi16(ag, 8)), half));
    return _mm256_add_epi8(_mm256_or_si256(rb, ag), s);
}
#endif

} // namespace SourceOver
