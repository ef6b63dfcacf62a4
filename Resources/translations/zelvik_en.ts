<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- English texts of the keys that are no English phrase themselves: the codec
     descriptions, the test character of the automatic subtitle size (the widest
     Latin letter, so that a line of that many letters of any Latin text fits)
     and the margin names of the subtitle messages. -->
<TS version="2.1" language="en">
<context>
    <name>Zelvik</name>
    <message>
        <source>etc. DESC.</source>
        <translation>Other codecs</translation>
    </message>
    <message>
        <source>MPEG1 DESC.</source>
        <translation>MPEG-1 Video</translation>
    </message>
    <message>
        <source>MPEG2 DESC.</source>
        <translation>MPEG-2 Video</translation>
    </message>
    <message>
        <source>MPEG4 DESC.</source>
        <translation>MPEG-4 Part 2 Video</translation>
    </message>
    <message>
        <source>DIV1 DESC.</source>
        <translation>DivX MPEG-4 (DIV1)</translation>
    </message>
    <message>
        <source>DIV2 DESC.</source>
        <translation>DivX MPEG-4 (DIV2)</translation>
    </message>
    <message>
        <source>DIV3 DESC.</source>
        <translation>DivX 3 Low-Motion (DIV3)</translation>
    </message>
    <message>
        <source>DIV4 DESC.</source>
        <translation>DivX 3 Fast-Motion (DIV4)</translation>
    </message>
    <message>
        <source>DIV5 DESC.</source>
        <translation>DivX 5 (DIV5)</translation>
    </message>
    <message>
        <source>DIV6 DESC.</source>
        <translation>DivX MPEG-4 (DIV6)</translation>
    </message>
    <message>
        <source>DIVX DESC.</source>
        <translation>DivX 4 and later (DIVX)</translation>
    </message>
    <message>
        <source>DX50 DESC.</source>
        <translation>DivX 5 (DX50)</translation>
    </message>
    <message>
        <source>MP4V DESC.</source>
        <translation>MPEG-4 Video in MP4 and QuickTime (mp4v)</translation>
    </message>
    <message>
        <source>MPG4 DESC.</source>
        <translation>Microsoft MPEG-4 Version 1</translation>
    </message>
    <message>
        <source>MP42 DESC.</source>
        <translation>Microsoft MPEG-4 Version 2</translation>
    </message>
    <message>
        <source>MP43 DESC.</source>
        <translation>Microsoft MPEG-4 Version 3</translation>
    </message>
    <message>
        <source>MP4S DESC.</source>
        <translation>Microsoft ISO MPEG-4 (MP4S)</translation>
    </message>
    <message>
        <source>M4S2 DESC.</source>
        <translation>Microsoft ISO MPEG-4 Version 1.1 (M4S2)</translation>
    </message>
    <message>
        <source>AP41 DESC.</source>
        <translation>AngelPotion MPEG-4 (AP41)</translation>
    </message>
    <message>
        <source>RMP4 DESC.</source>
        <translation>REALmagic MPEG-4 (RMP4)</translation>
    </message>
    <message>
        <source>SEDG DESC.</source>
        <translation>Samsung MPEG-4 (SEDG)</translation>
    </message>
    <message>
        <source>FMP4 DESC.</source>
        <translation>FFmpeg MPEG-4 (FMP4)</translation>
    </message>
    <message>
        <source>BLZ0 DESC.</source>
        <translation>Blizzard MPEG-4 (BLZ0)</translation>
    </message>
    <message>
        <source>H263 DESC.</source>
        <translation>H.263 Video</translation>
    </message>
    <message>
        <source>H264 DESC.</source>
        <translation>H.264 / AVC Video</translation>
    </message>
    <message>
        <source>AVC1 DESC.</source>
        <translation>H.264 / AVC Video (avc1)</translation>
    </message>
    <message>
        <source>X264 DESC.</source>
        <translation>x264 H.264 Video (X264)</translation>
    </message>
    <message>
        <source>VC1 DESC.</source>
        <translation>SMPTE VC-1 Video</translation>
    </message>
    <message>
        <source>WMV1 DESC.</source>
        <translation>Windows Media Video 7</translation>
    </message>
    <message>
        <source>WMV2 DESC.</source>
        <translation>Windows Media Video 8</translation>
    </message>
    <message>
        <source>WMV3 DESC.</source>
        <translation>Windows Media Video 9</translation>
    </message>
    <message>
        <source>WVC1 DESC.</source>
        <translation>Windows Media Video 9 Advanced Profile (WVC1)</translation>
    </message>
    <message>
        <source>SVQ1 DESC.</source>
        <translation>Sorenson Video 1</translation>
    </message>
    <message>
        <source>SVQ3 DESC.</source>
        <translation>Sorenson Video 3</translation>
    </message>
    <message>
        <source>VP3 DESC.</source>
        <translation>On2 VP3</translation>
    </message>
    <message>
        <source>VP5 DESC.</source>
        <translation>On2 VP5</translation>
    </message>
    <message>
        <source>VP6 DESC.</source>
        <translation>On2 VP6</translation>
    </message>
    <message>
        <source>VP6F DESC.</source>
        <translation>On2 VP6 for Flash</translation>
    </message>
    <message>
        <source>RV10 DESC.</source>
        <translation>RealVideo 1.0</translation>
    </message>
    <message>
        <source>RV20 DESC.</source>
        <translation>RealVideo 2.0</translation>
    </message>
    <message>
        <source>RV30 DESC.</source>
        <translation>RealVideo 3.0</translation>
    </message>
    <message>
        <source>RV40 DESC.</source>
        <translation>RealVideo 4.0</translation>
    </message>
    <message>
        <source>FLV DESC.</source>
        <translation>Flash Video (Sorenson H.263)</translation>
    </message>
    <message>
        <source>THEORA DESC.</source>
        <translation>Theora</translation>
    </message>
    <message>
        <source>HUFFYUV DESC.</source>
        <translation>HuffYUV Lossless</translation>
    </message>
    <message>
        <source>CINEPAK DESC.</source>
        <translation>Cinepak</translation>
    </message>
    <message>
        <source>INDEO2 DESC.</source>
        <translation>Intel Indeo 2</translation>
    </message>
    <message>
        <source>INDEO3 DESC.</source>
        <translation>Intel Indeo 3</translation>
    </message>
    <message>
        <source>MJPEG DESC.</source>
        <translation>Motion JPEG</translation>
    </message>
    <message>
        <source>DV DESC.</source>
        <translation>DV Video</translation>
    </message>
    <message>
        <source>PCM DESC.</source>
        <translation>PCM Audio</translation>
    </message>
    <message>
        <source>DPCM DESC.</source>
        <translation>DPCM Audio</translation>
    </message>
    <message>
        <source>ADPCM DESC.</source>
        <translation>ADPCM Audio</translation>
    </message>
    <message>
        <source>MP2 DESC.</source>
        <translation>MPEG Audio Layer 2</translation>
    </message>
    <message>
        <source>MP3 DESC.</source>
        <translation>MPEG Audio Layer 3</translation>
    </message>
    <message>
        <source>AAC DESC.</source>
        <translation>AAC Audio</translation>
    </message>
    <message>
        <source>AC3 DESC.</source>
        <translation>Dolby Digital (AC-3)</translation>
    </message>
    <message>
        <source>DTS DESC.</source>
        <translation>DTS Coherent Acoustics</translation>
    </message>
    <message>
        <source>VORBIS DESC.</source>
        <translation>Vorbis</translation>
    </message>
    <message>
        <source>DVAUDIO DESC.</source>
        <translation>DV Audio</translation>
    </message>
    <message>
        <source>WMAV1 DESC.</source>
        <translation>Windows Media Audio 1</translation>
    </message>
    <message>
        <source>WMAV2 DESC.</source>
        <translation>Windows Media Audio 2</translation>
    </message>
    <message>
        <source>RA DESC.</source>
        <translation>RealAudio 14.4 and 28.8</translation>
    </message>
    <message>
        <source>AMR DESC.</source>
        <translation>Adaptive Multi-Rate (AMR)</translation>
    </message>
    <message>
        <source>ALAC DESC.</source>
        <translation>Apple Lossless</translation>
    </message>
    <message>
        <source>FLAC DESC.</source>
        <translation>FLAC Lossless Audio</translation>
    </message>
    <message>
        <source>QDM2 DESC.</source>
        <translation>QDesign Music 2</translation>
    </message>
    <message>
        <source>MACE DESC.</source>
        <translation>MACE 3:1 and 6:1</translation>
    </message>
    <message>
        <source>SPEEX DESC.</source>
        <translation>Speex</translation>
    </message>
    <message>
        <source>TTA DESC.</source>
        <translation>True Audio (TTA)</translation>
    </message>
    <message>
        <source>WAVPACK DESC.</source>
        <translation>WavPack</translation>
    </message>
    <message>
        <source>WMAVOICE DESC.</source>
        <translation>Windows Media Audio Voice</translation>
    </message>
    <message>
        <source>WMAPRO DESC.</source>
        <translation>Windows Media Audio 9 Professional</translation>
    </message>
    <message>
        <source>WMALOSSLESS DESC.</source>
        <translation>Windows Media Audio 9 Lossless</translation>
    </message>
    <message>
        <source>ATRAC3P DESC.</source>
        <translation>ATRAC3 plus</translation>
    </message>
    <message>
        <source>EAC3 DESC.</source>
        <translation>Dolby Digital Plus (E-AC-3)</translation>
    </message>
    <message>
        <source>SIPR DESC.</source>
        <translation>RealAudio SIPR</translation>
    </message>
    <message>
        <source>MP1 DESC.</source>
        <translation>MPEG Audio Layer 1</translation>
    </message>
    <message>
        <source>TWINVQ DESC.</source>
        <translation>TwinVQ</translation>
    </message>
    <message>
        <source>TRUEHD DESC.</source>
        <translation>Dolby TrueHD</translation>
    </message>
    <message>
        <source>MP4ALS DESC.</source>
        <translation>MPEG-4 Audio Lossless (ALS)</translation>
    </message>
    <message>
        <source>ATRAC1 DESC.</source>
        <translation>ATRAC1</translation>
    </message>
    <message>
        <source>BINKAUDIO_RDFT DESC.</source>
        <translation>Bink Audio (RDFT)</translation>
    </message>
    <message>
        <source>BINKAUDIO_DCT DESC.</source>
        <translation>Bink Audio (DCT)</translation>
    </message>
    <message>
        <source>AAC_LATM DESC.</source>
        <translation>AAC Audio in LATM</translation>
    </message>
    <message>
        <source>QDMC DESC.</source>
        <translation>QDesign Music 1</translation>
    </message>
    <message>
        <source>CELT DESC.</source>
        <translation>CELT</translation>
    </message>
    <message>
        <source>SubtitleTestChar</source>
        <translation>W</translation>
    </message>
    <message>
        <source>HMargin</source>
        <translation>Horizontal Margin</translation>
    </message>
    <message>
        <source>VMargin</source>
        <translation>Vertical Margin</translation>
    </message>
</context>
</TS>
