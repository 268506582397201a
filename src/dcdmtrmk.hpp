// dcdmtrmk: the remarks decoder.
#pragma once

#include <cstddef>
#include <vector>

#include "dcdmetar.hpp"

// Decodes the remarks after the first "RMK" of the null-terminated token
// list into record.  Every remaining position is offered to the chain of 48
// remark recognisers in a fixed order; a token that none accepts is skipped.
// A group decoded a second time in one report has its fields reset (the
// repeat rule).  Fields the remarks do not mention keep their values.
// With `skipped`, the positions of the tokens that no recogniser took are
// appended to it, in order ("RADAT" and the token after it are taken, as
// stepped over on purpose).
void DcdMTRmk(char** tokens, DecodedReport& record, std::vector<int>* skipped = nullptr);

// The same, offering every position to every row of the chain.  DcdMTRmk
// offers a token only to the rows whose recogniser can take a token that
// begins with its first character.
void DcdMTRmkEveryRow(char** tokens, DecodedReport& record, std::vector<int>* skipped = nullptr);

// True when DcdMTRmk and DcdMTRmkEveryRow make byte-identical records of
// tokens and skip the same tokens (the tests and fuzz_metar check it).  Both start from a reset record
// whose two partial-obscuration amounts are set, so that the remark form of
// that group is reached too.
bool remark_shortcut_agrees(char** tokens);

// ---- The remark recogniser contract -------------------------------------------
//
// at:  the token list at the current position (at[0] is the current token,
//      at[1], at[2]... the ones after it, up to the null entry).  Where a
//      recogniser also reads the token before the current one (isLTGfreq,
//      isPartObscur), at[-1] must be a token of the same list: the driver
//      only offers positions after the "RMK" token.
// pos: the position of at[0] in the list; advanced by the number of tokens
//      consumed.  A recogniser may consume tokens and still answer false.
//      It never consumes past the end of the list, and with no current token
//      it answers false and changes nothing.
// Values are written as their parts are recognised; values written before a
// later check fails stay written.
using RemarkRecogniser = bool (*)(char** at, DecodedReport& record, int& pos);

// "RADAT" and the token after it (when there is one) are stepped over.
// Returns true when something was skipped.
bool isRADAT(char** at, int& pos);

// Tornadic activity, station type, peak wind, wind shift.
bool isTornadicActiv(char** at, DecodedReport& record, int& pos);
bool isA0indicator(char** at, DecodedReport& record, int& pos);
bool isPeakWind(char** at, DecodedReport& record, int& pos);
bool isWindShift(char** at, DecodedReport& record, int& pos);

// Remark visibilities (statute miles as written).
bool isTowerVsby(char** at, DecodedReport& record, int& pos);
bool isSurfaceVsby(char** at, DecodedReport& record, int& pos);
bool isVariableVsby(char** at, DecodedReport& record, int& pos);
bool isVsby2ndSite(char** at, DecodedReport& record, int& pos);
bool isSectorVsby(char** at, DecodedReport& record, int& pos);

// Lightning, thunderstorm location, recent weather.
bool isLTGfreq(char** at, DecodedReport& record, int& pos);
bool isTS_LOC(char** at, DecodedReport& record, int& pos);
// Takes the count of recent_wx entries stored so far in this report (0 to
// RECENT_WX_CAPACITY) instead of the position, and raises it for every entry
// stored.  It never moves the position: the driver steps over the token when
// it answers true.
bool isRecentWX(char** at, DecodedReport& record, int& count);

// Ceiling, sky and obscuration.
bool isVariableCIG(char** at, DecodedReport& record, int& pos);
bool isCIG2ndSite(char** at, DecodedReport& record, int& pos);
// Remarks form: attaches the phenomenon written before an amount token
// ("FG FEW///") to entry `entry` (0 or 1) of part_obscur_amt, which the body
// filled.  entry is the count of earlier successes in this report; from 2 on
// nothing more is attached.
bool isPartObscur(char** at, DecodedReport& record, int& pos, int entry);
bool isSfcObscuration(char** at, DecodedReport& record, int& pos);
bool isCeiling(char** at, DecodedReport& record, int& pos);
bool isVrbSky(char** at, DecodedReport& record, int& pos);
bool isObscurAloft(char** at, DecodedReport& record, int& pos);

// Pressure.
bool isPRESFR(char** at, DecodedReport& record, int& pos);
bool isPRESRR(char** at, DecodedReport& record, int& pos);
bool isSLP(char** at, DecodedReport& record, int& pos);
bool isPtendency(char** at, DecodedReport& record, int& pos);

// Additive and synoptic groups.
bool isSynopClouds(char** at, DecodedReport& record, int& pos);
bool isSNINCR(char** at, DecodedReport& record, int& pos);
bool isSnowDepth(char** at, DecodedReport& record, int& pos);
bool isWaterEquivSnow(char** at, DecodedReport& record, int& pos);
bool isSunshineDur(char** at, DecodedReport& record, int& pos);
bool isHourlyPrecip(char** at, DecodedReport& record, int& pos);
bool isP6Precip(char** at, DecodedReport& record, int& pos);
bool isP24Precip(char** at, DecodedReport& record, int& pos);
bool isTTdTenths(char** at, DecodedReport& record, int& pos);
bool isMaxTemp(char** at, DecodedReport& record, int& pos);
bool isMinTemp(char** at, DecodedReport& record, int& pos);
bool isT24MaxMinTemp(char** at, DecodedReport& record, int& pos);

// Status indicators, dispatch visual range, hail, virga.
bool isNOSPECI(char** at, DecodedReport& record, int& pos);
bool isLAST(char** at, DecodedReport& record, int& pos);
bool isPWINO(char** at, DecodedReport& record, int& pos);
bool isFZRANO(char** at, DecodedReport& record, int& pos);
bool isTSNO(char** at, DecodedReport& record, int& pos);
bool isDollarSign(char** at, DecodedReport& record, int& pos);
bool isRVRNO(char** at, DecodedReport& record, int& pos);
bool isPNO(char** at, DecodedReport& record, int& pos);
bool isVISNO(char** at, DecodedReport& record, int& pos);
bool isCHINO(char** at, DecodedReport& record, int& pos);
bool isDVR(char** at, DecodedReport& record, int& pos);
bool isQFE(char** at, DecodedReport& record, int& pos);
bool isGR(char** at, DecodedReport& record, int& pos);
bool isVIRGA(char** at, DecodedReport& record, int& pos);

// ---- Code tables ------------------------------------------------------------------

// Obscuring-weather codes of the surface-obscuration and obscuration-aloft
// remarks, in matching order (47).
extern const char* const OBSCURING_WX_CODES[47];
// Phenomena that may stand before a partial-obscuration amount, compared
// whole (98; five occur twice).
extern const char* const PART_OBSCUR_PHENOMENA[98];
// The recent-weather table: 100 weather codes, each with "B" (began)
// appended, then each again with "E" (ended).  Entry i, 0 <= i < 200.
constexpr std::size_t RECENT_WX_ENTRIES = 200;
const char* recent_wx_entry(std::size_t i);
