/*
 * Maps numeric message ids to English and Korean texts and works out which of the two languages to
 * use from the locale environment. The texts sit in a constant array of rows sorted by id, and a
 * static assertion checks that order when the code compiles. On first use the rows are copied once
 * into a static vector of std::string pairs, and Find binary-searches that vector for both
 * LoadString and HasString. LanguageFromEnvironment checks LC_ALL, LC_MESSAGES and LANG in that
 * order and passes the first non-empty value to IsKoreanLocaleName. Row 900 carries the
 * placeholders %1 and %2, which nothing in this file fills.
 */
#include "res/string_table.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>

namespace quarn {
namespace {

// One entry of the constant table, kept as plain pointers to string literals so the whole array
// can be constexpr and checked by SortedAndUnique when the code compiles.
struct Row {
    // The key that Find searches for. Rows must be strictly ascending by this value, and gaps are
    // allowed (159 and 201 are absent).
    int id;
    // Placed at index 0 of Texts::text, which LoadString returns for every language other than
    // Korean.
    const char* english;
    // Placed at index 1 of Texts::text, which LoadString returns only for Language::Korean.
    const char* korean;
};

// Sorted by id. Texts with several lines break them with "\r\n", as the message box
// shows them.
constexpr Row kRows[] = {
    {101, "Velmo-Quarn Info(&A)...", "Velmo-Quarn 정보(&A)..."},
    {103, "Windows socket error.", "Windows 소켓 오류가 발생했습니다."},
    {104, "Fill the Bdaddr completely.", "Bdaddr 값을 빠짐없이 입력하십시오."},
    {105, "Fill the Port Number.", "포트 번호를 입력하십시오."},
    {106, "Same BDADDR is exist. Try again.", "같은 BDADDR 값이 이미 있습니다. 다시 시도하십시오."},
    {107, "Same Port Number is exist. Try again.", "같은 포트 번호가 이미 있습니다. 다시 시도하십시오."},
    {108, "Add Device is timeout. Check Velmo-Quarn and Try again.",
     "장치 추가 중 시간이 초과되었습니다. Velmo-Quarn 장치를 확인한 후 다시 시도하십시오."},
    {109, "Add Device Fail. Try again.", "장치를 추가하지 못했습니다. 다시 시도하십시오."},
    {110, "Fill the Name.", "이름을 입력하십시오."},
    {111, "Same Name is exist. Try again.", "같은 이름이 이미 있습니다. 다시 시도하십시오."},
    {112, "Fill the Server IP Address and Server Port Number.", "서버 IP 주소와 서버 포트 번호를 입력하십시오."},
    {113, "Fill the Server IP Address.", "서버 IP 주소를 입력하십시오."},
    {114, "Fill the Server Port Number.", "서버 포트 번호를 입력하십시오."},
    {115, "Same Server Port Number is exist. Try again.", "같은 서버 포트 번호가 이미 있습니다. 다시 시도하십시오."},
    {116, "Add Server is timeout. Check Velmo-Quarn and Try again.",
     "서버 추가 중 시간이 초과되었습니다. Velmo-Quarn 장치를 확인한 후 다시 시도하십시오."},
    {117, "Add Server Fail. Try again.", "서버를 추가하지 못했습니다. 다시 시도하십시오."},
    {118, "No advanced configuration needed.", "고급 설정이 필요하지 않습니다."},
    {119, "Get Basic Information is timeout. Check Velmo-Quarn and Try again.",
     "기본 정보를 가져오는 중 시간이 초과되었습니다. Velmo-Quarn 장치를 확인한 후 다시 시도하십시오."},
    {120, "Get Basic Information is Failed. Retry again.", "기본 정보를 가져오지 못했습니다. 다시 시도하십시오."},
    {121, "Timeout.", "시간이 초과되었습니다."},
    {122, "Failed.", "실패했습니다."},
    {123, "Fill the Maxdt and Velmo-Quarn Name.", "Maxdt 값과 Velmo-Quarn 이름을 입력하십시오."},
    {124, "Fill the Maxdt.", "Maxdt 값을 입력하십시오."},
    {125, "Fill the Velmo-Quarn Name.", "Velmo-Quarn 이름을 입력하십시오."},
    {126, "Fill the LinkTimeout.", "LinkTimeout 값을 입력하십시오."},
    {127, "Set Bluetooth Information is timeout. Check Velmo-Quarn and Try again.",
     "블루투스 정보 설정 중 시간이 초과되었습니다. Velmo-Quarn 장치를 확인한 후 다시 시도하십시오."},
    {128, "BTName Setup Fail. Try again.", "BTName 설정에 실패했습니다. 다시 시도하십시오."},
    {129, "Set Maxdt is timeout. Check Velmo-Quarn and Try again.",
     "Maxdt 설정 중 시간이 초과되었습니다. Velmo-Quarn 장치를 확인한 후 다시 시도하십시오."},
    {130, "Maxdt Setup Fail. Try again.", "Maxdt 설정에 실패했습니다. 다시 시도하십시오."},
    {131, "Set LinkTimeout is timeout. Check Velmo-Quarn and Try again.",
     "LinkTimeout 설정 중 시간이 초과되었습니다. Velmo-Quarn 장치를 확인한 후 다시 시도하십시오."},
    {132, "LinkTimeout Setup Fail. Try again.", "LinkTimeout 설정에 실패했습니다. 다시 시도하십시오."},
    {133, "Set Security is timeout. Check Velmo-Quarn and Try again.",
     "보안 설정 중 시간이 초과되었습니다. Velmo-Quarn 장치를 확인한 후 다시 시도하십시오."},
    {134, "Security Setup Fail. Try again.", "보안 설정에 실패했습니다. 다시 시도하십시오."},
    {135, "Set Pin Code is timeout. Check Velmo-Quarn and Try again.",
     "PIN 코드 설정 중 시간이 초과되었습니다. Velmo-Quarn 장치를 확인한 후 다시 시도하십시오."},
    {136, "Pin Code Setup Fail. Try again.", "PIN 코드 설정에 실패했습니다. 다시 시도하십시오."},
    {137, "Set Pairable is timeout. Check Velmo-Quarn and Try again.",
     "페어링 허용 설정 중 시간이 초과되었습니다. Velmo-Quarn 장치를 확인한 후 다시 시도하십시오."},
    {138, "Pairable Setup Fail. Try again.", "페어링 허용 설정에 실패했습니다. 다시 시도하십시오."},
    {139, "Set Scan is timeout. Check Velmo-Quarn and Try again.",
     "스캔 설정 중 시간이 초과되었습니다. Velmo-Quarn 장치를 확인한 후 다시 시도하십시오."},
    {140, "Discoverable and Connectable Setup Fail. Try again.",
     "검색 허용 및 연결 허용 설정에 실패했습니다. 다시 시도하십시오."},
    {141, "Discoverable Setup Fail. Try again.", "검색 허용 설정에 실패했습니다. 다시 시도하십시오."},
    {142, "Connectable Setup Fail. Try again.", "연결 허용 설정에 실패했습니다. 다시 시도하십시오."},
    {143, "Noscan Setup Fail. Try again.", "스캔 끄기(Noscan) 설정에 실패했습니다. 다시 시도하십시오."},
    {144, "Get Bluetooth Information is timeout. Check Velmo-Quarn and Try again.",
     "블루투스 정보를 가져오는 중 시간이 초과되었습니다. Velmo-Quarn 장치를 확인한 후 다시 시도하십시오."},
    {145, "Get BTName is Failed. Try again.", "BTName 값을 가져오지 못했습니다. 다시 시도하십시오."},
    {146, "Get Maxdt is timeout. Check Velmo-Quarn and Try again.",
     "Maxdt 값을 가져오는 중 시간이 초과되었습니다. Velmo-Quarn 장치를 확인한 후 다시 시도하십시오."},
    {147, "Get Maxdt is Failed. Try again.", "Maxdt 값을 가져오지 못했습니다. 다시 시도하십시오."},
    {148, "Get LinkTimeout is timeout. Check Velmo-Quarn and Try again.",
     "LinkTimeout 값을 가져오는 중 시간이 초과되었습니다. Velmo-Quarn 장치를 확인한 후 다시 시도하십시오."},
    {149, "Get LinkTimeout is Failed. Try again.", "LinkTimeout 값을 가져오지 못했습니다. 다시 시도하십시오."},
    {150, "Get Scan is timeout. Check Velmo-Quarn and Try again.",
     "스캔 설정을 가져오는 중 시간이 초과되었습니다. Velmo-Quarn 장치를 확인한 후 다시 시도하십시오."},
    {151, "Get Scan is Failed. Try again.", "스캔 설정을 가져오지 못했습니다. 다시 시도하십시오."},
    {152, "Get Security is timeout. Check Velmo-Quarn and Try again.",
     "보안 설정을 가져오는 중 시간이 초과되었습니다. Velmo-Quarn 장치를 확인한 후 다시 시도하십시오."},
    {153, "Get Security is Failed. Try again.", "보안 설정을 가져오지 못했습니다. 다시 시도하십시오."},
    {154, "Get Pairable is timeout. Check Velmo-Quarn and Try again.",
     "페어링 허용 설정을 가져오는 중 시간이 초과되었습니다. Velmo-Quarn 장치를 확인한 후 다시 시도하십시오."},
    {155, "Get Pairable is Failed. Try again.", "페어링 허용 설정을 가져오지 못했습니다. 다시 시도하십시오."},
    {156, "Get Stat is timeout. Check Velmo-Quarn and Try again.",
     "Stat 정보를 가져오는 중 시간이 초과되었습니다. Velmo-Quarn 장치를 확인한 후 다시 시도하십시오."},
    {157, "Stat is Failed. Try again.", "Stat 명령이 실패했습니다. 다시 시도하십시오."},
    {158, "Get Local Devices is imperfect. Try again.", "로컬 장치 목록을 완전히 가져오지 못했습니다. 다시 시도하십시오."},
    {160, "Get Connection interval time is Failed. Try again.", "연결 간격 시간을 가져오지 못했습니다. 다시 시도하십시오."},
    {161, "Get re-Connect status is timeout. Check Velmo-Quarn and Try again.",
     "재연결 상태를 가져오는 중 시간이 초과되었습니다. Velmo-Quarn 장치를 확인한 후 다시 시도하십시오."},
    {162, "Get re-Connect status is Failed. Try again.", "재연결 상태를 가져오지 못했습니다. 다시 시도하십시오."},
    {163, "Fill the HOST IP Address and HOST Port Number.", "호스트 IP 주소와 호스트 포트 번호를 입력하십시오."},
    {164, "Fill the HOST IP Address.", "호스트 IP 주소를 입력하십시오."},
    {165, "Fill the HOST Port Number.", "호스트 포트 번호를 입력하십시오."},
    {166, "Fill the Connection interval time.", "연결 간격 시간을 입력하십시오."},
    {167, "Set Server host address is timeout. Check Velmo-Quarn and Try again.",
     "서버 호스트 주소 설정 중 시간이 초과되었습니다. Velmo-Quarn 장치를 확인한 후 다시 시도하십시오."},
    {168, "Client Mode Setup Fail. Try again.", "클라이언트 모드 설정에 실패했습니다. 다시 시도하십시오."},
    {169, "Set Connection interval time is timeout. Check Velmo-Quarn and Try again.",
     "연결 간격 시간 설정 중 시간이 초과되었습니다. Velmo-Quarn 장치를 확인한 후 다시 시도하십시오."},
    {170, "Connection interval time Setup Fail. Try again.", "연결 간격 시간 설정에 실패했습니다. 다시 시도하십시오."},
    {171, "Set re-Connect status is timeout. Check Velmo-Quarn and Try again.",
     "재연결 상태 설정 중 시간이 초과되었습니다. Velmo-Quarn 장치를 확인한 후 다시 시도하십시오."},
    {172, "re-Connect status Setup Fail. Try again.", "재연결 상태 설정에 실패했습니다. 다시 시도하십시오."},
    {173, "Get Server host address is timeout. Check Velmo-Quarn and Try again.",
     "서버 호스트 주소를 가져오는 중 시간이 초과되었습니다. Velmo-Quarn 장치를 확인한 후 다시 시도하십시오."},
    {174, "Get Server host address is Failed. Try again.", "서버 호스트 주소를 가져오지 못했습니다. 다시 시도하십시오."},
    {175, "Get Server Devices is imperfect. Try again.", "서버 장치 목록을 완전히 가져오지 못했습니다. 다시 시도하십시오."},
    {176, "Deleting Server is timeout. Check Velmo-Quarn and Try again.",
     "서버 삭제 중 시간이 초과되었습니다. Velmo-Quarn 장치를 확인한 후 다시 시도하십시오."},
    {177, "Server Deleting is Failed. Try again.", "서버를 삭제하지 못했습니다. 다시 시도하십시오."},
    {178, "Input IP Address and Port Number.", "IP 주소와 포트 번호를 입력하십시오."},
    {179, "Get Version is timeout. Check Velmo-Quarn and Try again.",
     "버전 정보를 가져오는 중 시간이 초과되었습니다. Velmo-Quarn 장치를 확인한 후 다시 시도하십시오."},
    {180, "Reboot is timeout. Check Velmo-Quarn and Try again.",
     "재부팅 중 시간이 초과되었습니다. Velmo-Quarn 장치를 확인한 후 다시 시도하십시오."},
    {181, "Reboot is Failed. Try again.", "재부팅에 실패했습니다. 다시 시도하십시오."},
    {182, "Backup is timeout. Check Velmo-Quarn and Try again.",
     "백업 중 시간이 초과되었습니다. Velmo-Quarn 장치를 확인한 후 다시 시도하십시오."},
    {183, "Restore is timeout. Check Velmo-Quarn and Try again.",
     "복원 중 시간이 초과되었습니다. Velmo-Quarn 장치를 확인한 후 다시 시도하십시오."},
    {184,
     "Restore Failed!\r\n"
     "To set Velmo-Quarn to RS232 mode, user need to change the Consolue switch to data mode.\r\n"
     "After changing the data mode, please restart Velmo-Quarn.",
     "복원에 실패했습니다!\r\n"
     "Velmo-Quarn 장치를 RS232 모드로 설정하려면 콘솔(Console) 스위치를 데이터 모드로 바꿔야 합니다.\r\n"
     "데이터 모드로 바꾼 후 Velmo-Quarn 장치를 다시 시작하십시오."},
    {185, "You can't restore while bluetooth serial connected.", "블루투스 시리얼 연결이 있는 동안에는 복원할 수 없습니다."},
    {186, "Log is timeout. Check Velmo-Quarn and Try again.",
     "로그를 가져오는 중 시간이 초과되었습니다. Velmo-Quarn 장치를 확인한 후 다시 시도하십시오."},
    {187, "The application create Fail. Try again.", "프로그램 초기화에 실패했습니다. 다시 시도하십시오."},
    {188, "Search Error. Check Velmo-Quarn and Try again.",
     "검색 오류가 발생했습니다. Velmo-Quarn 장치를 확인한 후 다시 시도하십시오."},
    {189, "ReceiveData Error.", "데이터 수신 오류가 발생했습니다."},
    {190, "The application create Fail. Try again.", "프로그램 초기화에 실패했습니다. 다시 시도하십시오."},
    {191, "Velmo-Quarn Connection is failed.", "Velmo-Quarn 장치에 연결하지 못했습니다."},
    {192, "Check User name and Password.", "사용자 이름과 비밀번호를 확인하십시오."},
    {193, "Fill the Bdaddr and Port Number.", "Bdaddr 값과 포트 번호를 입력하십시오."},
    {194, "Fill the Bdaddr.", "Bdaddr 값을 입력하십시오."},
    {195, "Fill the Port Number.", "포트 번호를 입력하십시오."},
    {196, "Same BDADDR/Name is exist. Try again.", "같은 BDADDR 또는 이름이 이미 있습니다. 다시 시도하십시오."},
    {197, "Device modification is timeout. Check Velmo-Quarn and Try again.",
     "장치 수정 중 시간이 초과되었습니다. Velmo-Quarn 장치를 확인한 후 다시 시도하십시오."},
    {198, "Device modification is Failed. Try again.", "장치를 수정하지 못했습니다. 다시 시도하십시오."},
    {199, "Fill the IP Address.", "IP 주소를 입력하십시오."},
    {200, "Server modification is timeout. Check Velmo-Quarn and Try again.",
     "서버 수정 중 시간이 초과되었습니다. Velmo-Quarn 장치를 확인한 후 다시 시도하십시오."},
    {202, "Getting Periodic Inquiry failed.", "주기적 검색(Periodic Inquiry) 상태를 가져오지 못했습니다."},
    {203, "Get UserID is timeout. Check Velmo-Quarn and Try again.",
     "사용자 ID 확인 중 시간이 초과되었습니다. Velmo-Quarn 장치를 확인한 후 다시 시도하십시오."},
    {204, "Get Password is timeout. Check Velmo-Quarn and Try again.",
     "비밀번호 확인 중 시간이 초과되었습니다. Velmo-Quarn 장치를 확인한 후 다시 시도하십시오."},
    {205, "Velmo-Quarn has been disconnected.", "Velmo-Quarn 장치와의 연결이 끊어졌습니다."},
    {206, "Timeout.", "시간이 초과되었습니다."},
    {207, "Failed.", "실패했습니다."},
    {208, "Fill the Bdaddr completely.", "Bdaddr 값을 빠짐없이 입력하십시오."},
    {209, "Loading repeater list failed.", "리피터 목록을 불러오지 못했습니다."},
    {210, "Setting RS232 failed.", "RS232 설정에 실패했습니다."},
    {211, "Get Port Number is timeout. Check Velmo-Quarn and Try again.",
     "포트 번호를 가져오는 중 시간이 초과되었습니다. Velmo-Quarn 장치를 확인한 후 다시 시도하십시오."},
    {212, "Get Port Number is Failed. Try again.", "포트 번호를 가져오지 못했습니다. 다시 시도하십시오."},
    {213, "Retrieving TCP KeepAlive setting failed.", "TCP KeepAlive 설정을 가져오지 못했습니다."},
    {214, "Get Bind is timeout. Check Velmo-Quarn and Try again.",
     "Bind 목록을 가져오는 중 시간이 초과되었습니다. Velmo-Quarn 장치를 확인한 후 다시 시도하십시오."},
    {215, "Bind is Failed. Try again.", "Bind 명령이 실패했습니다. 다시 시도하십시오."},
    {216, "Get Bind Devices is imperfect. Try again.", "Bind 장치 목록을 완전히 가져오지 못했습니다. 다시 시도하십시오."},
    {217, "Deleting Device is timeout. Check Velmo-Quarn and Try again.",
     "장치 삭제 중 시간이 초과되었습니다. Velmo-Quarn 장치를 확인한 후 다시 시도하십시오."},
    {218, "Device Deleting is Failed. Try again.", "장치를 삭제하지 못했습니다. 다시 시도하십시오."},
    {219, "Set Port Number is timeout. Check Velmo-Quarn and Try again.",
     "포트 번호 설정 중 시간이 초과되었습니다. Velmo-Quarn 장치를 확인한 후 다시 시도하십시오."},
    {220, "Setting PRSV failed.", "PRSV 설정에 실패했습니다."},
    {221, "Setting TCP KeepAlive Time failed.", "TCP KeepAlive 시간 설정에 실패했습니다."},
    {222, "Get Information is timeout. Check Velmo-Quarn and Try again.",
     "정보를 가져오는 중 시간이 초과되었습니다. Velmo-Quarn 장치를 확인한 후 다시 시도하십시오."},
    {223, "Get Information is Failed. Try again.", "정보를 가져오지 못했습니다. 다시 시도하십시오."},
    {224, "Get Status is imperfect. Try again.", "상태 정보를 완전히 가져오지 못했습니다. 다시 시도하십시오."},
    {225, "Disconnection is timeout. Check Velmo-Quarn and Try again.",
     "연결 해제 중 시간이 초과되었습니다. Velmo-Quarn 장치를 확인한 후 다시 시도하십시오."},
    {226, "Disconnection is Failed. Try again.", "연결을 해제하지 못했습니다. 다시 시도하십시오."},
    {227, "Get Vertex Mode is timeout. Check Velmo-Quarn and Try again.",
     "Vertex 모드 정보를 가져오는 중 시간이 초과되었습니다. Velmo-Quarn 장치를 확인한 후 다시 시도하십시오."},
    {228, "Get Vertex is Failed. Try again.", "Vertex 정보를 가져오지 못했습니다. 다시 시도하십시오."},
    {229, "Fill the Vertex Port.", "Vertex 포트를 입력하십시오."},
    {230, "Set Vertex Mode is timeout. Check Velmo-Quarn and Try again.",
     "Vertex 모드 설정 중 시간이 초과되었습니다. Velmo-Quarn 장치를 확인한 후 다시 시도하십시오."},
    {231, "Vertex Mode Setup Fail. Try again.", "Vertex 모드 설정에 실패했습니다. 다시 시도하십시오."},
    {232, "Incorrect Bluetooth Address.", "블루투스 주소가 올바르지 않습니다."},
    {233, "Can't get RS232 configuration.", "RS232 설정을 가져올 수 없습니다."},
    // The program's own texts, beyond the device messages.
    {900, "%1 more rows were not shown: a list holds at most %2 rows.",
     "행 %1개를 더 표시하지 않았습니다. 목록에는 최대 %2개 행까지 표시됩니다."},
};

// Runs at compile time over kRows. Find relies on this check, because std::lower_bound is only
// correct on a range sorted by id.
constexpr bool SortedAndUnique()
{
    // Starts at 1 so that each row is compared with the one before it. With fewer than two rows
    // the loop does not run and the check passes.
    for (std::size_t i = 1; i < std::size(kRows); ++i) {
        // Uses >= rather than >, so a repeated id fails the check as well as an out-of-order one.
        // For example, two rows with id 121 would stop the build.
        if (kRows[i - 1].id >= kRows[i].id) return false;
    }
    // Reached only when every adjacent pair is strictly ascending.
    return true;
}
// If a row is inserted out of order, the program fails to compile here instead of Find silently
// missing ids at run time.
static_assert(SortedAndUnique(), "string table rows must be sorted by id without repeats");

// The run-time form of Row. It owns std::string copies so that LoadString can hand out const
// std::string references that stay valid for the rest of the program.
struct Texts {
    int id;
    std::array<std::string, 2> text;  // indexed by Language
};

// Built once on first use, so that callers during static initialisation are safe.
const std::vector<Texts>& Table()
{
    // A function-local static is initialised exactly once, even if several threads call Table() at
    // the same time. After that the vector is never changed, so references into it do not dangle.
    static const std::vector<Texts> table = [] {
        std::vector<Texts> rows;
        // Reserving the exact row count means the loop never reallocates.
        rows.reserve(std::size(kRows));
        // Copies rows in array order, so the vector keeps the ascending id order that the static
        // assertion proved for kRows.
        for (const Row& row : kRows) {
            // The brace list puts english first and korean second, which fixes the 0 and 1 indices
            // that LoadString uses.
            rows.push_back(Texts{row.id, {std::string(row.english), std::string(row.korean)}});
        }
        return rows;
    }();
    return table;
}

// Returns the row with exactly this id, or nullptr. The pointer stays valid for the life of the
// program because the table is static and never modified.
const Texts* Find(int id)
{
    const auto& table = Table();
    // lower_bound finds the first row whose id is not less than the key. For id 159 it lands on
    // the row for 160, and for 1000 it returns end().
    auto it = std::lower_bound(table.begin(), table.end(), id, [](const Texts& row, int key) { return row.id < key; });
    // Handles both misses: end() when the id is larger than every row (1000), and a different id
    // when it falls in a gap (159 reaching 160).
    if (it == table.end() || it->id != id) return nullptr;
    // Turns the iterator into a pointer into the static vector.
    return &*it;
}

}  // namespace

// Decides from a POSIX-style locale name whether the language part is Korean. The comparison is
// case-sensitive, so "KO_KR" yields false, and an empty name yields false at the first check.
bool IsKoreanLocaleName(std::string_view locale_name)
{
    // Rejects anything not starting with the two lowercase letters, for example "en_US.UTF-8" or
    // "C".
    if (!locale_name.starts_with("ko")) return false;
    // A bare "ko" is Korean with no territory or encoding attached.
    if (locale_name.size() == 2) return true;
    // "kok" (Konkani) and the like begin with the same letters but are other languages.
    const char next = locale_name[2];
    // Accepts only the separators that end a language code. For example, "ko_KR.UTF-8",
    // "ko.UTF-8", "ko@euro" and "ko-KR" pass, while "kok_IN" fails because its third character is
    // 'k'.
    return next == '_' || next == '.' || next == '@' || next == '-';
}

// Picks the display language from the process environment and falls back to English when none of
// the variables are set.
Language LanguageFromEnvironment()
{
    // The order decides which variable wins. The first variable that is set and non-empty decides
    // alone, and later ones are never consulted.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // An empty value is skipped as if it were unset. For example, with LC_ALL="" and
        // LANG="ko_KR.UTF-8", LANG decides and the result is Korean.
        if (value != nullptr && *value != '\0') {
            // Returns at the first usable variable even when that variable is not Korean. With
            // LC_MESSAGES="C" and LANG="ko_KR.UTF-8", the result is English.
            return IsKoreanLocaleName(value) ? Language::Korean : Language::English;
        }
    }
    // Reached when all three variables are unset or empty.
    return Language::English;
}

// Returns the text for id in the requested language. The result is a reference into the static
// table, so callers may keep it without copying.
const std::string& LoadString(int id, Language language)
{
    // A single static empty string gives unknown ids a reference that outlives the call. Callers
    // who need to tell a missing id apart must use HasString.
    static const std::string empty;
    // Uses the same binary search as HasString, so the two always agree on which ids exist.
    const Texts* row = Find(id);
    if (row == nullptr) return empty;
    // Index 1 holds the Korean text and index 0 the English, matching the order in which Table()
    // builds each row.
    return row->text[language == Language::Korean ? 1 : 0];
}

// Lets a caller tell an unknown id apart from the empty string that LoadString returns for it.
bool HasString(int id) { return Find(id) != nullptr; }

// Lists every id in the table in ascending order, the order that the static assertion guarantees.
std::vector<int> StringIds()
{
    std::vector<int> ids;
    // Both calls to Table() return the same static vector, so the reserved size matches the count
    // pushed below.
    ids.reserve(Table().size());
    // Copies only the ids. The returned vector is independent of the table, and changing it has no
    // effect on lookups.
    for (const Texts& row : Table()) ids.push_back(row.id);
    return ids;
}

}  // namespace quarn
