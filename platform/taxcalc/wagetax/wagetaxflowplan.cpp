#include "taxcalc/wagetax/wagetaxflowplan.h"

#include "taxcalc/law/lawparameters.h"
#include "taxcalc/money/papdecimal.h"

namespace TaxCalc {

namespace {

using D = PapDecimal;
constexpr D::Mode DOWN = D::Mode::Down;
constexpr D::Mode UP = D::Mode::Up;

// The figures of the flow plan's MPARA that are not tariff values of the
// law table (Programmablaufplaene 2017, BMF IV C 5 - S 2361/16/10001 of
// 11 November 2016, and 2018, of 9 November 2017).
struct FlowPlanYear
{
    int year;
    qint64 bbgrvWest;   // pension contribution ceiling, § 39b Abs. 4 with SGB VI
    qint64 bbgrvEast;
    const char* rvsatzan;  // employee share of the pension contribution rate
    const char* tbsvorv;   // share of it considered, § 39b Abs. 4 EStG
    qint64 bbgkvpv;     // health and care contribution ceiling
    qint64 w1stkl5;     // § 39b Abs. 2 Satz 7 EStG
    qint64 w2stkl5;
    qint64 w3stkl5;
};

const FlowPlanYear kYears[] = {
    {2017, 76200, 68400, "0.0935", "0.68", 52200, 10240, 27029, 205043},
    {2018, 78000, 69600, "0.093", "0.72", 53100, 10440, 27475, 208426},
};

// § 19 Abs. 2 and § 24a tables, as the flow plan indexes them (1 = 2005).
D cohortShare(const CohortRow& row)
{
    return D::integer(row.share.num).divideExact(row.share.den);
}

class FlowPlan
{
public:
    FlowPlan(const WageTaxInput& in, const LawParameters& law, const FlowPlanYear& year)
        : m_law(law), m_year(year)
    {
        af = in.af;
        AJAHR = in.AJAHR;
        ALTER1 = in.ALTER1;
        ENTSCH = D::integer(in.ENTSCH);
        f = D::scaled(in.fThousandths, 3);
        JFREIB = D::integer(in.JFREIB);
        JHINZU = D::integer(in.JHINZU);
        JRE4 = D::integer(in.JRE4);
        JRE4ENT = D::integer(in.JRE4ENT);
        JVBEZ = D::integer(in.JVBEZ);
        KRV = in.KRV;
        KVZ = D::scaled(in.KVZHundredths, 2);
        LZZ = in.LZZ;
        LZZFREIB = D::integer(in.LZZFREIB);
        LZZHINZU = D::integer(in.LZZHINZU);
        PKPV = D::integer(in.PKPV);
        PKV = in.PKV;
        PVS = in.PVS;
        PVZ = in.PVZ;
        R = in.R;
        RE4 = D::integer(in.RE4);
        SONSTB = D::integer(in.SONSTB);
        SONSTENT = D::integer(in.SONSTENT);
        STERBE = D::integer(in.STERBE);
        STKL = in.STKL;
        VBEZ = D::integer(in.VBEZ);
        VBEZM = D::integer(in.VBEZM);
        VBEZS = D::integer(in.VBEZS);
        VBS = D::integer(in.VBS);
        VJAHR = in.VJAHR;
        VKAPA = D::integer(in.VKAPA);
        VMT = D::integer(in.VMT);
        ZKF = D::scaled(in.ZKFTenths, 1);
        ZMVB = in.ZMVB;
    }

    WageTaxResult run()
    {
        MPARA();
        MRE4JL();
        VBEZBSO = D();
        KENNVMT = 0;
        MRE4();
        MRE4ABZ();
        MBERECH();
        MSONST();
        MVMT();

        WageTaxResult r;
        r.valid = true;
        r.LSTLZZ = LSTLZZ.toLong();
        r.SOLZLZZ = SOLZLZZ.toLong();
        r.BK = BK.toLong();
        r.STS = STS.toLong();
        r.SOLZS = SOLZS.toLong();
        r.BKS = BKS.toLong();
        r.STV = STV.toLong();
        r.SOLZV = SOLZV.toLong();
        r.BKV = BKV.toLong();
        r.VKVLZZ = VKVLZZ.toLong();
        r.VKVSONST = VKVSONST.toLong();
        r.VFRB = VFRB.toLong();
        r.VFRBS1 = VFRBS1.toLong();
        r.VFRBS2 = VFRBS2.toLong();
        r.WVFRB = WVFRB.toLong();
        r.WVFRBO = WVFRBO.toLong();
        r.WVFRBM = WVFRBM.toLong();
        return r;
    }

private:
    static D amount(const LawAmount& a) { return D::cents(a.value); }
    static D rate(const LawRate& r) { return D::integer(r.value.num).divideExact(r.value.den); }

    void MPARA()
    {
        if (KRV < 2) {
            BBGRV = D::integer(KRV == 0 ? m_year.bbgrvWest : m_year.bbgrvEast);
            RVSATZAN = D::parse(m_year.rvsatzan);
            TBSVORV = D::parse(m_year.tbsvorv);
        }
        BBGKVPV = D::integer(m_year.bbgkvpv);
        KVSATZAN = KVZ.divideExact(100) + D::parse("0.07");
        KVSATZAG = D::parse("0.07");
        if (PVS == 1) {
            PVSATZAN = D::parse("0.01775");
            PVSATZAG = D::parse("0.00775");
        } else {
            PVSATZAN = D::parse("0.01275");
            PVSATZAG = D::parse("0.01275");
        }
        if (PVZ == 1)
            PVSATZAN = PVSATZAN + D::parse("0.0025");
        W1STKL5 = D::integer(m_year.w1stkl5);
        W2STKL5 = D::integer(m_year.w2stkl5);
        W3STKL5 = D::integer(m_year.w3stkl5);
        GFB = amount(m_law.basicAllowance);
        SOLZFREI = amount(m_law.solidarityExemptionLimit);
    }

    // Annual wage of the period, § 39b Abs. 2 Satz 2 EStG.
    void MRE4JL()
    {
        const auto annual = [this](const D& value) {
            switch (LZZ) {
            case 1: return value.divide(100, 2, DOWN);
            case 2: return (value * 12).divide(100, 2, DOWN);
            case 3: return (value * 360).divide(700, 2, DOWN);
            default: return (value * 360).divide(100, 2, DOWN);
            }
        };
        ZRE4J = annual(RE4);
        ZVBEZJ = annual(VBEZ);
        JLFREIB = annual(LZZFREIB);
        JLHINZU = annual(LZZHINZU);
        if (af == 0)
            f = D::integer(1);
    }

    // Versorgungsfreibetrag and its supplement.
    void MRE4()
    {
        if (ZVBEZJ == D()) {
            FVBZ = D();
            FVB = D();
            FVBZSO = D();
            FVBSO = D();
        } else {
            const int J = VJAHR < 2006 ? 2005 : (VJAHR < 2040 ? VJAHR : 2040);
            const CohortRow row = civilPensionAllowanceRow(J);
            const D TAB1 = cohortShare(row);
            const D TAB2 = D::cents(row.maximum);
            const D TAB3 = D::cents(row.supplement);
            if (LZZ == 1) {
                VBEZB = VBEZM * ZMVB + VBEZS;
                HFVB = TAB2.divideExact(12) * ZMVB;
                FVBZ = (TAB3.divideExact(12) * ZMVB).setScale(0, UP);
            } else {
                VBEZB = VBEZM * 12 + VBEZS;
                HFVB = TAB2;
                FVBZ = TAB3;
            }
            FVB = (VBEZB * TAB1).divideExact(100).setScale(2, UP);
            if (FVB > HFVB)
                FVB = HFVB;
            if (FVB > ZVBEZJ)
                FVB = ZVBEZJ;
            FVBSO = (FVB + (VBEZBSO * TAB1).divideExact(100)).setScale(2, UP);
            if (FVBSO > TAB2)
                FVBSO = TAB2;
            HFVBZSO = ((VBEZB + VBEZBSO).divideExact(100) - FVBSO).setScale(2, DOWN);
            FVBZSO = (FVBZ + VBEZBSO.divideExact(100)).setScale(0, UP);
            if (FVBZSO > HFVBZSO)
                FVBZSO = HFVBZSO.setScale(0, UP);
            if (FVBZSO > TAB3)
                FVBZSO = TAB3;
            HFVBZ = (VBEZB.divideExact(100) - FVB).setScale(2, DOWN);
            if (FVBZ > HFVBZ)
                FVBZ = HFVBZ.setScale(0, UP);
        }
        MRE4ALTE();
    }

    // Altersentlastungsbetrag.
    void MRE4ALTE()
    {
        if (ALTER1 == 0) {
            ALTE = D();
            return;
        }
        const int K = AJAHR < 2006 ? 2005 : (AJAHR < 2040 ? AJAHR : 2040);
        const CohortRow row = ageReliefRow(K);
        BMG = ZRE4J - ZVBEZJ;
        ALTE = (BMG * cohortShare(row)).setScale(0, UP);
        const D HBALTE = D::cents(row.maximum);
        if (ALTE > HBALTE)
            ALTE = HBALTE;
    }

    void MRE4ABZ()
    {
        ZRE4 = (ZRE4J - FVB - ALTE - JLFREIB + JLHINZU).setScale(2, DOWN);
        if (ZRE4 < D())
            ZRE4 = D();
        ZRE4VP = ZRE4J;
        if (KENNVMT == 2)
            ZRE4VP = (ZRE4VP - ENTSCH.divideExact(100)).setScale(2, DOWN);
        ZVBEZ = (ZVBEZJ - FVB).setScale(2, DOWN);
        if (ZVBEZ < D())
            ZVBEZ = D();
    }

    // The taxable amount above the basic allowance in cents, not below 0
    // (the flow plan's WVFRB, WVFRBO, WVFRBM).
    D aboveBasicAllowance(int scale) const
    {
        const D value = ((ZVE - GFB) * 100).setScale(scale, DOWN);
        return value < D() ? D() : value;
    }

    void MBERECH()
    {
        MZTABFB();
        VFRB = ((ANP + (FVB + FVBZ)) * 100).setScale(0, DOWN);
        MLSTJAHR();
        WVFRB = aboveBasicAllowance(0);
        LSTJAHR = (ST * f).setScale(0, DOWN);
        UPLSTLZZ();
        UPVKVLZZ();
        if (ZKF > D()) {
            ZTABFB = ZTABFB + KFB;
            MRE4ABZ();
            MLSTJAHR();
            JBMG = (ST * f).setScale(0, DOWN);
        } else {
            JBMG = LSTJAHR;
        }
        MSOLZ();
    }

    // Allowances built into the tariff.
    void MZTABFB()
    {
        ANP = D();
        if (ZVBEZ >= D() && ZVBEZ < FVBZ)
            FVBZ = D::integer(ZVBEZ.toLong());
        const D pensionLumpSum = amount(m_law.civilPensionLumpSum);
        const D employeeLumpSum = amount(m_law.employeeLumpSum);
        if (STKL < 6) {
            if (ZVBEZ > D()) {
                if (ZVBEZ - FVBZ < pensionLumpSum)
                    ANP = (ZVBEZ - FVBZ).setScale(0, UP);
                else
                    ANP = pensionLumpSum;
            }
        } else {
            FVBZ = D();
            FVBZSO = D();
        }
        if (STKL < 6 && ZRE4 > ZVBEZ) {
            if (ZRE4 - ZVBEZ < employeeLumpSum)
                ANP = (ANP + ZRE4 - ZVBEZ).setScale(0, UP);
            else
                ANP = ANP + employeeLumpSum;
        }
        KZTAB = 1;
        EFA = D();
        SAP = D();
        // Whole euros, cut: a count in tenths that is no multiple of a half
        // leaves a fraction.
        const D perChild = amount(m_law.childAllowance) + amount(m_law.careEducationAllowance);
        const D lumpSum = amount(m_law.specialExpensesLumpSum);
        switch (STKL) {
        case 1:
            SAP = lumpSum;
            KFB = (ZKF * perChild * 2).setScale(0, DOWN);
            break;
        case 2:
            EFA = amount(m_law.singleParentRelief);
            SAP = lumpSum;
            KFB = (ZKF * perChild * 2).setScale(0, DOWN);
            break;
        case 3:
            KZTAB = 2;
            SAP = lumpSum;
            KFB = (ZKF * perChild * 2).setScale(0, DOWN);
            break;
        case 4:
            SAP = lumpSum;
            KFB = (ZKF * perChild).setScale(0, DOWN);
            break;
        case 5:
            SAP = lumpSum;
            KFB = D();
            break;
        default:
            KFB = D();
            break;
        }
        ZTABFB = (EFA + ANP + SAP + FVBZ).setScale(2, DOWN);
    }

    // Annual wage tax.
    void MLSTJAHR()
    {
        UPEVP();
        if (KENNVMT != 1) {
            ZVE = (ZRE4 - ZTABFB - VSP).setScale(2, DOWN);
            UPMLST();
        } else {
            ZVE = (ZRE4 - ZTABFB - VSP - VMT.divideExact(100) - VKAPA.divideExact(100)).setScale(2, DOWN);
            if (ZVE < D()) {
                ZVE = (ZVE + VMT.divideExact(100) + VKAPA.divideExact(100)).divide(5, 2, DOWN);
                UPMLST();
                ST = (ST * 5).setScale(0, DOWN);
            } else {
                UPMLST();
                STOVMT = ST;
                ZVE = (ZVE + (VMT + VKAPA).divide(500, 2, DOWN)).setScale(2, DOWN);
                UPMLST();
                ST = ((ST - STOVMT) * 5 + STOVMT).setScale(0, DOWN);
            }
        }
    }

    void UPVKVLZZ()
    {
        UPVKV();
        JW = VKV;
        UPANTEIL();
        VKVLZZ = ANTEIL1;
    }

    void UPVKV()
    {
        if (PKV > 0)
            VKV = (VSP2 > VSP3 ? VSP2 : VSP3) * 100;
        else
            VKV = D();
    }

    void UPLSTLZZ()
    {
        JW = LSTJAHR * 100;
        UPANTEIL();
        LSTLZZ = ANTEIL1;
    }

    void UPMLST()
    {
        if (ZVE < D::integer(1)) {
            ZVE = D();
            X = D();
        } else {
            X = ZVE.divide(KZTAB, 0, DOWN);
        }
        if (STKL < 5)
            UPTAB();
        else
            MST5_6();
    }

    // Vorsorgepauschale, § 39b Abs. 2 Satz 5 Nr. 3 and Abs. 4 EStG.
    void UPEVP()
    {
        if (KRV > 1) {
            VSP1 = D();
        } else {
            if (ZRE4VP > BBGRV)
                ZRE4VP = BBGRV;
            VSP1 = (TBSVORV * ZRE4VP).setScale(2, DOWN);
            VSP1 = (VSP1 * RVSATZAN).setScale(2, DOWN);
        }
        VSP2 = (ZRE4VP * D::parse("0.12")).setScale(2, DOWN);
        const D VHB = D::integer(STKL == 3 ? 3000 : 1900);
        if (VSP2 > VHB)
            VSP2 = VHB;
        VSPN = (VSP1 + VSP2).setScale(0, UP);
        MVSP();
        if (VSPN > VSP)
            VSP = VSPN.setScale(2, DOWN);
    }

    void MVSP()
    {
        if (ZRE4VP > BBGKVPV)
            ZRE4VP = BBGKVPV;
        if (PKV > 0) {
            if (STKL == 6) {
                VSP3 = D();
            } else {
                VSP3 = (PKPV * 12).divideExact(100);
                if (PKV == 2)
                    VSP3 = (VSP3 - ZRE4VP * (KVSATZAG + PVSATZAG)).setScale(2, DOWN);
            }
        } else {
            VSP3 = (ZRE4VP * (KVSATZAN + PVSATZAN)).setScale(2, DOWN);
        }
        VSP = (VSP3 + VSP1).setScale(0, UP);
    }

    // Classes V and VI, § 39b Abs. 2 Satz 7 EStG.
    void MST5_6()
    {
        ZZX = X;
        const D rate42 = rate(m_law.zone4Rate);
        const D rate45 = rate(m_law.zone5Rate);
        if (ZZX > W2STKL5) {
            ZX = W2STKL5;
            UP5_6();
            if (ZZX > W3STKL5) {
                ST = (ST + (W3STKL5 - W2STKL5) * rate42).setScale(0, DOWN);
                ST = (ST + (ZZX - W3STKL5) * rate45).setScale(0, DOWN);
            } else {
                ST = (ST + (ZZX - W2STKL5) * rate42).setScale(0, DOWN);
            }
        } else {
            ZX = ZZX;
            UP5_6();
            if (ZZX > W1STKL5) {
                VERGL = ST;
                ZX = W1STKL5;
                UP5_6();
                HOCH = (ST + (ZZX - W1STKL5) * rate42).setScale(0, DOWN);
                ST = HOCH < VERGL ? HOCH : VERGL;
            }
        }
    }

    void UP5_6()
    {
        X = (ZX * D::parse("1.25")).setScale(2, DOWN);
        UPTAB();
        ST1 = ST;
        X = (ZX * D::parse("0.75")).setScale(2, DOWN);
        UPTAB();
        ST2 = ST;
        DIFF = (ST1 - ST2) * 2;
        MIST = (ZX * D::parse("0.14")).setScale(0, DOWN);
        ST = MIST > DIFF ? MIST : DIFF;
    }

    // The tariff of § 32a Abs. 1 in the flow plan's arithmetic.
    void UPTAB()
    {
        if (X < GFB + D::integer(1)) {
            ST = D();
        } else if (X < amount(m_law.zone2End) + D::integer(1)) {
            Y = (X - GFB).divide(10000, 6, DOWN);
            RW = Y * amount(m_law.zone2Factor);
            RW = RW + amount(m_law.zone2Base);
            ST = (RW * Y).setScale(0, DOWN);
        } else if (X < amount(m_law.zone3End) + D::integer(1)) {
            Y = (X - amount(m_law.zone2End)).divide(10000, 6, DOWN);
            RW = Y * amount(m_law.zone3Factor);
            RW = RW + amount(m_law.zone3Base);
            RW = RW * Y;
            ST = (RW + amount(m_law.zone3Constant)).setScale(0, DOWN);
        } else if (X < amount(m_law.zone4End) + D::integer(1)) {
            ST = (X * rate(m_law.zone4Rate) - amount(m_law.zone4Deduction)).setScale(0, DOWN);
        } else {
            ST = (X * rate(m_law.zone5Rate) - amount(m_law.zone5Deduction)).setScale(0, DOWN);
        }
        ST = ST * KZTAB;
    }

    void MSOLZ()
    {
        SOLZFREI = SOLZFREI * KZTAB;
        if (JBMG > SOLZFREI) {
            SOLZJ = (JBMG * rate(m_law.solidarityRate)).setScale(2, DOWN);
            SOLZMIN = (JBMG - SOLZFREI) * rate(m_law.solidarityTransitionRate);
            if (SOLZMIN < SOLZJ)
                SOLZJ = SOLZMIN;
            JW = (SOLZJ * 100).setScale(0, DOWN);
            UPANTEIL();
            SOLZLZZ = ANTEIL1;
        } else {
            SOLZLZZ = D();
        }
        if (R > 0) {
            JW = JBMG * 100;
            UPANTEIL();
            BK = ANTEIL1;
        } else {
            BK = D();
        }
    }

    void UPANTEIL()
    {
        switch (LZZ) {
        case 1: ANTEIL1 = JW; break;
        case 2: ANTEIL1 = JW.divide(12, 0, DOWN); break;
        case 3: ANTEIL1 = (JW * 7).divide(360, 0, DOWN); break;
        default: ANTEIL1 = JW.divide(360, 0, DOWN); break;
        }
    }

    // Other payments (sonstige Bezuege), § 39b Abs. 3 EStG.
    void MSONST()
    {
        LZZ = 1;
        if (ZMVB == 0)
            ZMVB = 12;
        if (SONSTB == D()) {
            VKVSONST = D();
            LSTSO = D();
            STS = D();
            SOLZS = D();
            BKS = D();
            return;
        }
        MOSONST();
        UPVKV();
        VKVSONST = VKV;
        ZRE4J = (JRE4 + SONSTB).divide(100, 2, DOWN);
        ZVBEZJ = (JVBEZ + VBS).divide(100, 2, DOWN);
        VBEZBSO = STERBE;
        MRE4SONST();
        MLSTJAHR();
        WVFRBM = aboveBasicAllowance(2);
        UPVKV();
        VKVSONST = VKV - VKVSONST;
        LSTSO = ST * 100;
        STS = ((LSTSO - LSTOSO) * f).divide(100, 0, DOWN) * 100;
        if (STS < D())
            STS = D();
        SOLZS = (STS * rate(m_law.solidarityRate)).setScale(0, DOWN);
        BKS = R > 0 ? STS : D();
    }

    // Annual wage tax without the other payment.
    void MOSONST()
    {
        ZRE4J = JRE4.divide(100, 2, DOWN);
        ZVBEZJ = JVBEZ.divide(100, 2, DOWN);
        JLFREIB = JFREIB.divide(100, 2, DOWN);
        JLHINZU = JHINZU.divide(100, 2, DOWN);
        MRE4();
        MRE4ABZ();
        ZRE4VP = ZRE4VP - JRE4ENT.divideExact(100);
        MZTABFB();
        VFRBS1 = ((ANP + (FVB + FVBZ)) * 100).setScale(2, DOWN);
        MLSTJAHR();
        WVFRBO = aboveBasicAllowance(2);
        LSTOSO = ST * 100;
    }

    void MRE4SONST()
    {
        MRE4();
        FVB = FVBSO;
        MRE4ABZ();
        ZRE4VP = ZRE4VP - JRE4ENT.divideExact(100) - SONSTENT.divideExact(100);
        FVBZ = FVBZSO;
        MZTABFB();
        VFRBS2 = (((ANP + (FVB + FVBZ)) * 100) - VFRBS1).setScale(2, DOWN);
    }

    // Remuneration for several years, § 39b Abs. 3 Satz 9 and 10 EStG.
    void MVMT()
    {
        if (VKAPA < D())
            VKAPA = D();
        if (VMT + VKAPA > D()) {
            if (LSTSO == D()) {
                MOSONST();
                LST1 = LSTOSO;
            } else {
                LST1 = LSTSO;
            }
            VBEZBSO = STERBE + VKAPA;
            ZRE4J = (JRE4 + SONSTB + VMT + VKAPA).divide(100, 2, DOWN);
            ZVBEZJ = (JVBEZ + VBS + VKAPA).divide(100, 2, DOWN);
            KENNVMT = 2;
            MRE4SONST();
            MLSTJAHR();
            LST3 = ST * 100;
            MRE4ABZ();
            ZRE4VP = ZRE4VP - JRE4ENT.divideExact(100) - SONSTENT.divideExact(100);
            KENNVMT = 1;
            MLSTJAHR();
            LST2 = ST * 100;
            STV = LST2 - LST1;
            LST3 = LST3 - LST1;
            if (LST3 < STV)
                STV = LST3;
            if (STV < D())
                STV = D();
            else
                STV = (STV * f).divide(100, 0, DOWN) * 100;
            SOLZV = (STV * rate(m_law.solidarityRate)).setScale(0, DOWN);
            BKV = R > 0 ? STV : D();
        } else {
            STV = D();
            SOLZV = D();
            BKV = D();
        }
    }

    const LawParameters& m_law;
    const FlowPlanYear& m_year;

    // Inputs.
    int af, AJAHR, ALTER1, KRV, LZZ, PKV, PVS, PVZ, R, STKL, VJAHR, ZMVB;
    D ENTSCH, f, JFREIB, JHINZU, JRE4, JRE4ENT, JVBEZ, KVZ, LZZFREIB, LZZHINZU, PKPV, RE4, SONSTB, SONSTENT,
        STERBE, VBEZ, VBEZM, VBEZS, VBS, VKAPA, VMT, ZKF;
    // Outputs.
    D BK, BKS, BKV, LSTLZZ, SOLZLZZ, SOLZS, SOLZV, STS, STV, VKVLZZ, VKVSONST, VFRB, VFRBS1, VFRBS2, WVFRB,
        WVFRBO, WVFRBM;
    // Internal fields.
    int KENNVMT = 0;
    int KZTAB = 1;
    D ALTE, ANP, ANTEIL1, BBGKVPV, BBGRV, BMG, DIFF, EFA, FVB, FVBSO, FVBZ, FVBZSO, GFB, HFVB, HFVBZ,
        HFVBZSO, HOCH, JBMG, JLFREIB, JLHINZU, JW, KFB, KVSATZAG, KVSATZAN, LSTJAHR, LST1, LST2, LST3, LSTOSO,
        LSTSO, MIST, PVSATZAG, PVSATZAN, RVSATZAN, RW, SAP, SOLZFREI, SOLZJ, SOLZMIN, ST, ST1, ST2, STOVMT,
        TBSVORV, VBEZB, VBEZBSO, VERGL, VKV, VSP, VSPN, VSP1, VSP2, VSP3, W1STKL5, W2STKL5, W3STKL5, X, Y,
        ZRE4, ZRE4J, ZRE4VP, ZTABFB, ZVBEZ, ZVBEZJ, ZVE, ZX, ZZX;
};

} // namespace

WageTaxResult computeWageTax(const WageTaxInput& input)
{
    const LawParameters* law = lawFor(input.year);
    const FlowPlanYear* year = nullptr;
    for (const FlowPlanYear& y : kYears)
        if (y.year == input.year)
            year = &y;
    if (!law || !year || input.STKL < 1 || input.STKL > 6 || input.LZZ < 1 || input.LZZ > 4)
        return WageTaxResult();
    FlowPlan plan(input, *law, *year);
    return plan.run();
}

} // namespace TaxCalc
